/*
 * Checks view and layer animations against a clock that the tests move by hand with advance.
 * View::animate applies its changes to the view at once, puts animations on the view's layer under
 * property names such as "position", and calls its completion when the time has run. The tests
 * pass completions made by record, which write to one shared log, so both the order and the
 * outcome, finished or cut, can be compared. The completion of a cut animation waits for the run
 * loop, so runPending or advance has to come before the log is read.
 */
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Animator.h"
#include "kit/ui/View.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Rect;
using kit::View;

namespace {

class AnimationTest : public testsupport::UITest {
protected:
    // Starts at y 568, just below the bottom edge of a 320 by 568 screen, as a panel does before
    // it slides in.
    std::shared_ptr<View> panel = std::make_shared<View>(Rect { 0, 568, 250, 200 });
    std::vector<std::string> log;
    // Makes a completion that logs the name with " finished" or " cut". The name is copied, but
    // the log is reached through the fixture, so the completion must not run after the test object
    // is gone.
    std::function<void(bool)> record(std::string name)
    {
        return [this, name](bool finished) { log.push_back(name + (finished ? " finished" : " cut")); };
    }
};

TEST_F(AnimationTest, EndStateAtOnceCompletionAfterTheDuration)
{
    View::animate(
        0.25, [&] {
            panel->setFrame({ 35, 184, 250, 200 });
            panel->setAlpha(1);
        },
        record("present"));
    EXPECT_EQ(panel->frame(), Rect(35, 184, 250, 200));
    EXPECT_NE(panel->layer().animationForKey("position"), nullptr);
    // 0.249 and 0.001 make up the 0.25 seconds, so the completion is held to the end of the
    // duration and not merely to some later moment.
    advance(0.249);
    EXPECT_TRUE(log.empty());
    advance(0.001);
    EXPECT_EQ(log, std::vector<std::string> { "present finished" });
    EXPECT_EQ(panel->layer().animationForKey("position"), nullptr);
    EXPECT_EQ(kit::Animator::shared().runningCount(), 0u);

    // A delay adds to the wait; a change block that changes nothing still completes on time.
    View::animate(
        1.0, 5.0, [] {}, record("held"));
    // The two times add up to 6 seconds: at 5.9 the log still holds only the earlier entry, and
    // the last 0.1 completes it.
    advance(5.9);
    EXPECT_EQ(log.size(), 1u);
    advance(0.1);
    EXPECT_EQ(log.back(), "held finished");
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertyCutsTheEarlierOneShort)
{
    View::animate(
        1.0, [&] { panel->setFrame({ 0, 0, 250, 200 }); }, record("slide in"));
    advance(0.5);
    View::animate(
        1.0, [&] { panel->setFrame({ 0, -200, 250, 200 }); }, record("slide out"));
    EXPECT_TRUE(log.empty()); // the cut completion runs from the run loop, not inside animate
    runPending();
    EXPECT_EQ(log, std::vector<std::string> { "slide in cut" });
    // The second slide began at 0.5 and ends at 1.5. On the way the clock passes 1.0, where the
    // first would have ended, and the log must not grow there, because a cut animation has already
    // reported.
    advance(0.999);
    EXPECT_EQ(log.size(), 1u);
    advance(0.001);
    EXPECT_EQ(log, (std::vector<std::string> { "slide in cut", "slide out finished" }));

    // Animations of other properties, or of other views, run side by side.
    log.clear();
    // This view animates the same property as "fade" does on the panel, which shows that a cut
    // needs the same layer as well as the same property.
    auto other = std::make_shared<View>();
    View::animate(
        0.25, [&] { panel->setAlpha(0.5); }, record("fade"));
    View::animate(
        0.25, [&] { panel->setFrame({ 1, 1, 1, 1 }); }, record("move"));
    View::animate(
        0.25, [&] { other->setAlpha(0.5); }, record("other"));
    advance(0.25);
    // All three end at the same moment and report in the order they were started.
    EXPECT_EQ(log, (std::vector<std::string> { "fade finished", "move finished", "other finished" }));
}

TEST_F(AnimationTest, RemovingTheLayersAnimationsCutsTheViewAnimationOnce)
{
    View::animate(
        0.25, [&] { panel->setFrame({ 0, 0, 100, 10 }); }, record("progress"));
    panel->layer().removeAllAnimations();
    // The second call finds nothing left to remove and must not queue the completion again.
    panel->layer().removeAllAnimations();
    runPending();
    EXPECT_EQ(log, std::vector<std::string> { "progress cut" });
    // Runs past the 0.25 seconds at which the removed animation would have ended, to show that no
    // second report follows.
    advance(1);
    EXPECT_EQ(log.size(), 1u);
    // Cutting an animation does not undo it: the end frame was set when animate was called.
    EXPECT_EQ(panel->frame(), Rect(0, 0, 100, 10));

    // Changes made without animation inside an animation are not part of it.
    log.clear();
    View::animate(
        0.25, [&] {
            // The alpha changes without an animation, which leaves the outer block with nothing to
            // animate. Its completion still waits the full 0.25 seconds.
            View::performWithoutAnimation([&] { panel->setAlpha(0.2); });
        },
        record("quiet"));
    EXPECT_EQ(panel->layer().animationForKey("opacity"), nullptr);
    advance(0.25);
    EXPECT_EQ(log, std::vector<std::string> { "quiet finished" });
}

TEST_F(AnimationTest, KeyedLayerAnimationsArePresentUntilRemovedOrRun)
{
    // Empty paths will do, since the test follows how long the key lives and not what is drawn.
    auto spin = kit::LayerAnimation::keyframe("path", { kit::BezierPath(), kit::BezierPath() }, 1.0);
    spin.repeatCount = kit::LayerAnimation::RepeatForever;
    panel->layer().addAnimation(spin, "circleAnimation");
    // A hundred times the length of one pass, so an animation that ended at all would be gone by
    // now.
    advance(100);
    ASSERT_NE(panel->layer().animationForKey("circleAnimation"), nullptr);
    EXPECT_TRUE(panel->layer().animationForKey("circleAnimation")->repeatsForever());
    EXPECT_EQ(panel->layer().animationKeys(), std::vector<std::string> { "circleAnimation" });
    panel->layer().removeAnimationForKey("circleAnimation");
    EXPECT_EQ(panel->layer().animationForKey("circleAnimation"), nullptr);

    // The first fade would run from 0 to 0.3. It is replaced at 0.2 by one that ends at 0.5, so at
    // 0.35 the key must still be there although the first one's time is over, and at 0.5 it must
    // be gone.
    panel->layer().addAnimation(kit::LayerAnimation::basic("opacity", 0.0, 1.0, 0.3), "fade");
    advance(0.2);
    panel->layer().addAnimation(kit::LayerAnimation::basic("opacity", 1.0, 0.0, 0.3), "fade"); // replaces it
    advance(0.15);
    EXPECT_NE(panel->layer().animationForKey("fade"), nullptr); // the first one's end does not remove the second
    advance(0.15);
    EXPECT_EQ(panel->layer().animationForKey("fade"), nullptr);
}

TEST_F(AnimationTest, ActivityIndicatorHidesWhenStopped)
{
    kit::ActivityIndicatorView spinner(kit::ActivityIndicatorView::Style::Gray);
    EXPECT_EQ(spinner.frame(), Rect(0, 0, 20, 20));
    // A new indicator counts as stopped, and so it is hidden until it is started.
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_NE(spinner.layer().animationForKey("spin"), nullptr);
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_EQ(spinner.layer().animationForKey("spin"), nullptr);
    // The setting takes effect on an indicator that is already stopped and shows it at once,
    // without another start or stop.
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHidden());
}

}
