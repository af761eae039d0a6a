/*
 * Drives a scroll view with made-up drags, releases, pinches and raw touches, and checks the
 * offsets it reaches and the delegate calls it makes on the way. The fixture puts one scroll view
 * in the window and ties a logging delegate to it. A test acts on the view, moves the clock with
 * advance where a deceleration or animation has to end, then compares what takeLog hands over.
 * Since takeLog empties the log, a later check sees just the calls made after the earlier one. The
 * delegate's hooks let a test step in from within a call.
 */
#include "kit/ui/ScrollView.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Point;
using kit::Rect;
using kit::ScrollView;
using kit::Size;

namespace {

// Logs every delegate call as a short string, with the offset at that moment.
class LoggingDelegate : public kit::ScrollViewDelegate {
public:
    std::vector<std::string> log;
    std::function<void(ScrollView&, Point&)> onWillEndDragging;
    std::function<void(ScrollView&)> onDidScroll;
    kit::View* zoomView = nullptr;

    static std::string at(ScrollView& s) { return kit::toString(s.contentOffset()); }
    void scrollViewDidScroll(ScrollView& s) override
    {
        // The entry is written before the hook runs. A hook that sets the offset again makes a
        // nested call, whose entry then follows this one.
        log.push_back("scroll " + at(s));
        if (onDidScroll)
            onDidScroll(s);
    }
    void scrollViewWillBeginDragging(ScrollView& s) override { log.push_back("willBeginDragging " + at(s)); }
    void scrollViewWillEndDragging(ScrollView& s, Point velocity, Point& target) override
    {
        // This logs the target the scroll view proposed, because the hook below may still change
        // it through the reference.
        log.push_back("willEndDragging v=" + kit::toString(velocity) + " target=" + kit::toString(target));
        if (onWillEndDragging)
            onWillEndDragging(s, target);
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override { log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate " : "stop ") + at(s)); }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { log.push_back("didEndDecelerating " + at(s)); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override { log.push_back("didEndScrollingAnimation " + at(s)); }
    kit::View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
    void scrollViewWillBeginZooming(ScrollView&, kit::View*) override { log.push_back("willBeginZooming"); }
    void scrollViewDidZoom(ScrollView& s) override { log.push_back("didZoom " + kit::formatPoints(s.zoomScale())); }
    void scrollViewDidEndZooming(ScrollView&, kit::View*, double scale) override { log.push_back("didEndZooming " + kit::formatPoints(scale)); }
};

// Content of 1000 in a height of 400 leaves 600 points to scroll, while the equal widths leave
// nothing to scroll sideways. Tests that need other limits change the content size themselves.
class ScrollViewTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
        scroll->setContentSize({ 320, 1000 });
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
    }
    std::vector<std::string> takeLog()
    {
        auto out = std::move(delegate->log);
        // A moved-from vector has no specified contents, so it is cleared to make sure the next
        // check starts from an empty log.
        delegate->log.clear();
        return out;
    }

    std::shared_ptr<LoggingDelegate> delegate = std::make_shared<LoggingDelegate>();
    std::shared_ptr<ScrollView> scroll;
};

TEST_F(ScrollViewTest, ADragPastTheTopGivesTheCallsInOrderAndBouncesBack)
{
    scroll->beginDragging();
    // The offset runs against the finger: 30 points down gives -30, and 20 more gives -50. Past
    // the edge the content still follows point for point, with no damping.
    scroll->dragBy({ 0, 30 });
    scroll->dragBy({ 0, 20 });
    EXPECT_TRUE(scroll->isDragging());
    scroll->endDragging();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_TRUE(scroll->isDecelerating());
    // The last entry comes at release: the offset jumps to its resting place of 0 at once, while
    // isDecelerating stays true until the duration has passed. Code that reads contentOffset
    // during a bounce therefore sees the end value.
    EXPECT_EQ(takeLog(), (std::vector<std::string> {
                             "willBeginDragging {0, 0}",
                             "scroll {0, -30}",
                             "scroll {0, -50}",
                             "willEndDragging v={0, 0} target={0, 0}",
                             "didEndDragging decelerate {0, -50}",
                             "willBeginDecelerating",
                             "scroll {0, 0}",
                         }));
    advance(ScrollView::DecelerationDuration - 0.01);
    EXPECT_TRUE(takeLog().empty());
    advance(0.01);
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "didEndDecelerating {0, 0}" }));
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, TheDelegateKeepsTheContentWhereItIsOnRelease)
{
    // Target is passed by reference, and setting it to the current offset leaves no way to go. So
    // the content neither bounces back from -60 nor follows the velocity of 800.
    delegate->onWillEndDragging = [](ScrollView& s, Point& target) { target = s.contentOffset(); };
    scroll->beginDragging();
    scroll->dragBy({ 0, 60 });
    scroll->endDragging({ 0, 800 });
    auto log = takeLog();
    // Being the last entry, it also shows that no deceleration was announced and no further scroll
    // happened after the release.
    EXPECT_EQ(log.back(), "didEndDragging stop {0, -60}");
    advance(1);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -60 }));
}

TEST_F(ScrollViewTest, ReleaseVelocityCarriesTheContentWithinItsLimits)
{
    // The finger's velocity has the opposite sign to the change in offset, and half of it is added
    // as distance. A velocity of -400 from 100 rests at 100 + 200 = 300; -4000 would reach 2100
    // and is cut to 600; 400 from 500 rests at 300.
    struct Case {
        Point fingerVelocity;
        Point start;
        Point rest;
    };
    // The content is 1000 high in a 400-high view: offsets run from 0 to 600.
    for (const auto& c : std::vector<Case> {
             { { 0, -400 }, { 0, 100 }, { 0, 300 } },
             { { 0, -4000 }, { 0, 100 }, { 0, 600 } },
             { { 0, 400 }, { 0, 500 }, { 0, 300 } },
             { { 300, 0 }, { 0, 100 }, { 0, 100 } }, // no sideways scrolling: the content is as wide as the view
         }) {
        scroll->setContentOffset(c.start);
        scroll->beginDragging();
        scroll->endDragging(c.fingerVelocity);
        EXPECT_EQ(scroll->contentOffset(), c.rest) << kit::toString(c.fingerVelocity);
        // Lets the deceleration run out, so the next case starts from a resting view.
        advance(1);
    }
}

TEST_F(ScrollViewTest, DragsFollowTheOffsetADelegateSetsAndRespectTheAxesAndBouncing)
{
    // A delegate that holds the content at 100 while the drag runs (a collapsing head does this).
    scroll->setContentOffset({ 0, 100 });
    // Setting the offset calls this hook again from within itself. The nested call finds 100 and
    // does nothing, which ends the recursion; without that comparison it would depend on the
    // scroll view to stop.
    delegate->onDidScroll = [](ScrollView& s) {
        if (s.isDragging() && s.contentOffset().y != 100)
            s.setContentOffset({ 0, 100 });
    };
    scroll->beginDragging();
    scroll->dragBy({ 0, -10 });
    scroll->dragBy({ 0, -10 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 100 }));
    scroll->endDragging();
    // Left in place, the hook would pull the drags below back to 100 as well.
    delegate->onDidScroll = nullptr;

    // Without bouncing the content stops at its edges; sideways moves do nothing.
    scroll->setBounces(false);
    scroll->beginDragging();
    // From 100 this would lead to -400 and is cut to 0.
    scroll->dragBy({ 50, 500 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 0 }));
    scroll->dragBy({ 0, -5000 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 600 }));
    scroll->endDragging();

    // A view whose content fits only bounces when told to.
    scroll->setContentSize({ 320, 100 });
    scroll->setBounces(true);
    scroll->setContentOffset({});
    scroll->beginDragging();
    scroll->dragBy({ 0, 40 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 0 }));
    // Switched on in the middle of a drag, it holds for the next move. The result is -40 and not
    // -80: the 40 points refused before are not made up for.
    scroll->setAlwaysBounceVertical(true);
    scroll->dragBy({ 0, 40 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -40 }));
    scroll->endDragging();

    // With scrolling off nothing starts.
    takeLog();
    // The drag never begins, so the move and the release after it have nothing to act on and stay
    // silent too.
    scroll->setScrollEnabled(false);
    scroll->beginDragging();
    scroll->dragBy({ 0, 40 });
    scroll->endDragging();
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScrollViewTest, ContentInsetsWidenTheLimits)
{
    scroll->setContentInset({ 50, 0, 30, 0 });
    // The first inset widens the top and the third the bottom: the least offset is -50, the
    // greatest 1000 + 30 - 400 = 630.
    EXPECT_EQ(scroll->minimumContentOffset(), (Point { 0, -50 }));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point { 0, 630 }));
    scroll->setContentSize({ 320, 10 });
    // Here 10 + 30 - 400 = -360 would lie below the minimum, so the maximum is raised to the
    // minimum and the content rests at the top.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point { 0, -50 }));
}

TEST_F(ScrollViewTest, OffsetsSetInCodeTellDidScrollAndAnimationsEndLater)
{
    scroll->setContentOffset({ 0, 0 });
    // Setting the offset the view already has is no change and is not reported.
    EXPECT_TRUE(takeLog().empty());
    scroll->setContentOffset({ 0, 40 });
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "scroll {0, 40}" }));
    scroll->setContentOffset({ 0, 80 }, true);
    // An animated change reports its final offset at once and just one time; the movement itself
    // is left to the layer's animation, so there are no entries for the steps between.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "scroll {0, 80}" }));
    EXPECT_NE(scroll->layer().animationForKey("bounds"), nullptr);
    advance(ScrollView::AnimationDuration);
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "didEndScrollingAnimation {0, 80}" }));

    // A new animation cuts the first one short: only the last one reports its end.
    scroll->setContentOffset({ 0, 10 }, true);
    scroll->setContentOffset({ 0, 20 }, true);
    advance(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "scroll {0, 10}", "scroll {0, 20}", "didEndScrollingAnimation {0, 20}" }));
}

TEST_F(ScrollViewTest, PagingRestsOnThePageTheFlickPointsTo)
{
    // Three pages of 320, resting at 0, 320 and 640.
    scroll->setContentSize({ 960, 400 });
    scroll->setPagingEnabled(true);
    scroll->beginDragging();
    scroll->dragBy({ -100, 0 });
    // At offset 100 the nearest page would be 0, but the flick to the left picks the next one,
    // 320.
    scroll->endDragging({ -300, 0 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 320, 0 }));
    advance(ScrollView::DecelerationDuration);
    EXPECT_EQ(takeLog().back(), "didEndDecelerating {320, 0}");

    // A slow release goes to the nearest page; no flick goes past the last page.
    scroll->beginDragging();
    scroll->dragBy({ -100, 0 });
    // 320 + 100 = 420 lies 100 from page 320 and 220 from page 640, so without a flick it goes
    // back.
    scroll->endDragging();
    EXPECT_EQ(scroll->contentOffset(), (Point { 320, 0 }));
    scroll->beginDragging();
    scroll->dragBy({ -500, 0 });
    // The drag has reached 820, beyond the last page at 640, and the flick points further still.
    scroll->endDragging({ -300, 0 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 640, 0 }));
    advance(1);
    // A new drag stops a deceleration without its end being reported.
    scroll->beginDragging();
    scroll->dragBy({ 200, 0 });
    scroll->endDragging({ 300, 0 });
    takeLog();
    scroll->beginDragging();
    advance(1);
    // The new drag starts at 320 although the deceleration was still running, since the offset
    // took its resting value at release.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "willBeginDragging {320, 0}" }));
}

TEST_F(ScrollViewTest, RealTouchesDragTheContent)
{
    window->sendTouchBegan({ 100, 300 });
    window->sendTouchMoved({ 100, 280 });
    window->sendTouchMoved({ 100, 200 });
    EXPECT_TRUE(scroll->isDragging());
    // The whole way from 300 to 200 counts, including the part before the drag was recognised.
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 100 }));
    window->sendTouchEnded({ 100, 200 });
    EXPECT_FALSE(scroll->isDragging());
    auto log = takeLog();
    EXPECT_EQ(log.front(), "willBeginDragging {0, 0}");
    EXPECT_NE(std::find(log.begin(), log.end(), "didEndDragging stop {0, 100}"), log.end());
}

TEST_F(ScrollViewTest, ZoomScalesTheZoomViewWithinTheLimits)
{
    auto image = std::make_shared<kit::View>(Rect { 20, 30, 100, 50 });
    scroll->addSubview(image);
    // Without a zoom view nothing zooms.
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 1);

    // The delegate keeps a bare pointer, so the local image must live as long as the zooming goes
    // on.
    delegate->zoomView = image.get();
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(2);
    EXPECT_EQ(image->frame(), (Rect { 20, 30, 200, 100 }));
    // The content takes the size of the zoomed view, without the 20 and 30 of its origin, which
    // zooming leaves alone.
    EXPECT_EQ(scroll->contentSize(), (Size { 200, 100 }));
    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(image->frame(), (Rect { 20, 30, 300, 150 }));
    takeLog();

    scroll->pinchToScale(0.1);
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "willBeginZooming", "didZoom 0.5", "didEndZooming 0.5" }));
    // The scale applies to the unzoomed size, not to the current one: 0.1 is raised to 0.5, and
    // 100 x 50 becomes 50 x 25 even though the view was 300 x 150 just before.
    EXPECT_EQ(image->frame(), (Rect { 20, 30, 50, 25 }));
}

}
