/*
 * Drives the popups through presenting, dismissing, tapping, logging out and laying out, and
 * checks their frames, callbacks and place in the view tree. Time moves only when a test calls
 * advance, so a slide can be looked at before and after its quarter of a second; runPending lets
 * queued work run. A popup's presented flag changes at once, while an animated dismissal leaves it
 * in its parent until the slide ends. The last two tests cover the tips card, which adds its own
 * layout and setters to the same behaviour.
 */
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/Window.h"
#include "service/ServiceNotifications.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BasePresentView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TipsPresentView.h"

#include <vector>

namespace uitest {
namespace {

// Adds a look into the layer's recorded animations, because the view's own frame already holds the
// final place while a slide runs.
class PopupsTest : public testsupport::UITest {
protected:
    // The from and to values of a recorded animation of the view's layer.
    static std::pair<kit::AnimationValue, kit::AnimationValue> animated(const kit::View& view, const std::string& key)
    {
        const kit::LayerAnimation* animation = view.layer().animationForKey(key);
        // A failed EXPECT does not end the helper, so the check below returns an empty pair before
        // the missing animation is read.
        EXPECT_TRUE(animation) << key;
        if (!animation)
            return {};
        // The length matches the steps of 0.25 by which the tests advance the clock.
        EXPECT_EQ(animation->duration, 0.25);
        return { animation->values.front(), animation->values.back() };
    }
};

TEST_F(PopupsTest, PresentSlidesThePanelUpFromTheBottomEdgeOnEveryScreen)
{
    for (kit::Size screen : std::vector<kit::Size> { { 320, 568 }, { 414, 736 } }) {
        SCOPED_TRACE(kit::toString(screen));
        useScreen(screen);
        auto popup = std::make_shared<BasePresentView>();
        // The popup takes the screen's size when it is made, which is why useScreen comes first.
        EXPECT_EQ(popup->frame(), (kit::Rect { 0, 0, screen.width, screen.height }));
        EXPECT_FALSE(popup->isPresented());
        EXPECT_EQ(popup->glassColorView().alpha(), 0);

        int animations = 0;
        int completions = 0;
        popup->presentAnimated(
            true, [&] { ++animations; }, [&] { ++completions; });
        EXPECT_TRUE(popup->isPresented());
        EXPECT_EQ(popup->superview(), window.get());
        EXPECT_EQ(window->subviews().back().get(), popup.get());
        // The first callback has already run when presentAnimated returns; the second waits for
        // the end of the slide.
        EXPECT_EQ(animations, 1);
        // On the 320 x 568 screen this is x 60 and y 184.
        kit::Rect centred { (screen.width - 200) / 2, (screen.height - 200) / 2, 200, 200 };
        EXPECT_EQ(popup->contentView().frame(), centred);
        EXPECT_EQ(popup->glassColorView().frame(), popup->bounds());
        EXPECT_EQ(popup->glassColorView().alpha(), 1);
        // The panel starts just below the bottom edge.
        auto [from, to] = animated(popup->contentView(), "position");
        // A layer's position is its centre, so half of the 200-point panel is added: on a
        // 568-point screen the slide starts at 668, with the panel's top edge at 568.
        EXPECT_EQ(std::get<kit::Point>(from), (kit::Point { screen.width / 2, screen.height + 100 }));
        EXPECT_EQ(std::get<kit::Point>(to), centred.center());

        // The two steps add up to exactly 0.25, so a completion that came early would be seen at
        // 0.24.
        advance(0.24);
        EXPECT_EQ(completions, 0);
        advance(0.01);
        EXPECT_EQ(completions, 1);

        popup->dismissAnimated(true);
        EXPECT_FALSE(popup->isPresented());
        EXPECT_EQ(popup->contentView().frame().y(), screen.height);
        // No longer presented, yet still in the window: the slide down needs its parent until it
        // ends.
        EXPECT_EQ(popup->superview(), window.get());
        advance(0.25);
        EXPECT_EQ(popup->superview(), nullptr);
    }
}

TEST_F(PopupsTest, OverAGivenViewThePopupTakesItsBoundsAndNotAnimatedItIsPlacedAtOnce)
{
    // The host sits at y 64, so a popup that took its frame instead of its bounds would be 64
    // points too low. The panel is centred in 320 x 400, at (320 - 200) / 2 = 60 and (400 - 200) /
    // 2 = 100.
    auto host = std::make_shared<kit::View>(kit::Rect { 0, 64, 320, 400 });
    window->addSubview(host);
    auto popup = std::make_shared<BasePresentView>();
    int completions = 0;
    popup->presentAnimated(
        false, [&] { ++completions; }, *host);
    // Checked without advancing the clock: a present that is not animated completes before it
    // returns.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(popup->superview(), host.get());
    EXPECT_EQ(popup->frame(), (kit::Rect { 0, 0, 320, 400 }));
    EXPECT_EQ(popup->contentView().frame(), (kit::Rect { 60, 100, 200, 200 }));
    EXPECT_EQ(popup->contentView().alpha(), 1);
    EXPECT_EQ(popup->glassColorView().alpha(), 1);
}

TEST_F(PopupsTest, TheCompletionOfAnInterruptedPresentStillRuns)
{
    auto popup = std::make_shared<BasePresentView>();
    bool finished = false;
    popup->presentAnimated(true, [&] { finished = true; });
    // Taking the animation away ends the slide early. The clock is not advanced, so the completion
    // has to come from the interruption itself and not from elapsed time.
    popup->contentView().layer().removeAllAnimations();
    runPending();
    EXPECT_TRUE(finished);
}

TEST_F(PopupsTest, TapsOnTheGlassDismissOnlyWhereAllowedAndNeverReachTheScreenBelow)
{
    struct Case {
        bool tapToDismiss;
        bool insidePanel;
        bool dismissed;
    };
    for (const auto& c : std::vector<Case> {
             { false, false, false },
             { true, true, false },
             { true, false, true },
         }) {
        SCOPED_TRACE(testing::Message() << c.tapToDismiss << c.insidePanel);
        // The button covers the top 100 points, so the tap at (160, 50) lands above it and outside
        // the panel. The other point, (160, 284), is the panel's centre on a 320 x 568 screen.
        auto below = std::make_shared<kit::Button>(kit::Rect { 0, 0, 320, 100 });
        int belowTaps = 0;
        below->addTarget(nullptr, "count", kit::ControlEventTouchUpInside, [&](kit::Control&) { ++belowTaps; });
        window->addSubview(below);
        auto popup = std::make_shared<BasePresentView>();
        popup->setIsTapToDismiss(c.tapToDismiss);
        popup->presentAnimated(false);
        kit::ViewQuery::tapAt(*window, c.insidePanel ? kit::Point { 160, 284 } : kit::Point { 160, 50 });
        EXPECT_EQ(popup->isPresented(), !c.dismissed);
        // An allowed dismissal is animated, so the popup leaves its parent only after this step.
        advance(0.25);
        EXPECT_EQ(popup->superview() == nullptr, c.dismissed);
        EXPECT_EQ(belowTaps, 0);
        // Closes the popup in the cases that kept it; left in the window it would take the next
        // case's tap.
        popup->dismissAnimated(false);
        below->removeFromSuperview();
    }
}

TEST_F(PopupsTest, TheDismissCompletionRunsAfterExactlyOneDismissal)
{
    for (bool animated : { true, false }) {
        auto popup = std::make_shared<BasePresentView>();
        popup->presentAnimated(false);
        std::vector<std::string> events;
        // The stored completion serves one dismissal, unlike the one passed to dismissAnimated. It
        // notes whether the popup still has a parent: it must run after the passed one and find
        // the popup gone.
        popup->setDismissCompeltion([&] { events.push_back(popup->superview() ? "shown" : "gone"); });
        popup->dismissAnimated(animated, [&] { events.push_back("completion"); });
        advance(0.25);
        // The same popup is shown again without storing a new completion, so this round may add
        // nothing but "second".
        popup->presentAnimated(false);
        popup->dismissAnimated(animated, [&] { events.push_back("second"); });
        advance(0.25);
        EXPECT_EQ(events, (std::vector<std::string> { "completion", "gone", "second" })) << animated;
    }
}

TEST_F(PopupsTest, TheEndOfTheSessionClosesEveryPopupShownOrNot)
{
    auto shown = std::make_shared<BasePresentView>();
    shown->presentAnimated(false);
    // This popup is never presented, yet the logout must run its dismiss completion, and exactly
    // once.
    auto held = std::make_shared<TipsPresentView>();
    int heldClosed = 0;
    held->setDismissCompeltion([&] { ++heldClosed; });
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    EXPECT_FALSE(shown->isPresented());
    advance(0.25);
    EXPECT_EQ(shown->superview(), nullptr);
    EXPECT_EQ(heldClosed, 1);

    // The observation ends with the popup.
    size_t observers = kit::NotificationCenter::defaultCenter().observerCount(kNotificationLogout);
    // The window has already let go of the popup, so this was its last reference. One observer
    // fewer is expected, as the held popup still listens.
    shown.reset();
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().observerCount(kNotificationLogout), observers - 1);
}

TEST_F(PopupsTest, TheTipsCardIsCentredAndAsTallAsItsParts)
{
    for (kit::Size screen : std::vector<kit::Size> { { 320, 568 }, { 375, 667 } }) {
        SCOPED_TRACE(kit::toString(screen));
        useScreen(screen);
        auto tips = std::make_shared<TipsPresentView>();
        // A new card comes with default texts for its button and title.
        EXPECT_EQ(tips->bottomButton().currentTitle(), "立即登录");
        EXPECT_EQ(tips->titleLabel().text(), "赛事推荐");
        tips->setTitleString("AB"); // 18 x 22.5
        tips->setDetailString("abcd\nab"); // 24 x 30
        tips->presentAnimated(false);
        // The layout is allowed to finish before the frames are read.
        runPending();
        // close 14 x 14 and icon 80 x 80 at their places on the 250-pt card; title, detail and
        // button centred, each 18 pt under the one above; the card ends 10 pt under the button.
        EXPECT_EQ(tips->closeButton().frame(), (kit::Rect { 226, 10, 14, 14 }));
        // The icon is centred across the card: (250 - 80) / 2 = 85.
        EXPECT_EQ(tips->iconImageView().frame(), (kit::Rect { 85, 40, 80, 80 }));
        const auto title = tips->titleLabel().frame();
        const auto detail = tips->detaiLabel().frame();
        const auto button = tips->bottomButton().frame();
        EXPECT_EQ(title.size, (kit::Size { 18, 22.5 }));
        EXPECT_EQ(detail.size, (kit::Size { 24, 30 }));
        EXPECT_DOUBLE_EQ(title.midX(), 125);
        EXPECT_DOUBLE_EQ(detail.midX(), 125);
        EXPECT_DOUBLE_EQ(title.minY(), 40 + 80 + 18);
        EXPECT_DOUBLE_EQ(detail.minY(), title.maxY() + 18);
        // With these texts the title spans 138 to 160.5, the detail 178.5 to 208.5 and the button
        // 226.5 to 270.5. Ten points more give the card's height of 280.5.
        EXPECT_EQ(button, (kit::Rect { 10, detail.maxY() + 18, 230, 44 }));
        EXPECT_EQ(tips->getcontentFrameHeight(), button.maxY() + 10);
        EXPECT_EQ(tips->contentView().frame(), (kit::Rect { (screen.width - 250) / 2, (screen.height - 280.5) / 2, 250, 280.5 }));

        // A taller icon makes the card taller by the difference at the next layout.
        kit::ImageCatalog::shared().registerImage("tall_icon", { 80, 100 });
        tips->setIconImage(kit::Image::imageNamed("tall_icon"));
        // Layout is asked for explicitly, then run at once, so the new icon's extra 20 points
        // count: 280.5 becomes 300.5 and the card is centred anew.
        tips->setNeedsLayout();
        tips->layoutIfNeeded();
        EXPECT_EQ(tips->contentView().frame().height(), 300.5);
        EXPECT_EQ(tips->contentView().frame().y(), (screen.height - 300.5) / 2);
        tips->dismissAnimated(false);
    }
}

TEST_F(PopupsTest, TheTipsCardsSettersStoreAndShow)
{
    auto tips = std::make_shared<TipsPresentView>();
    // The stored title is unset until a setter is called, even though the label of a new card
    // already shows a default.
    EXPECT_FALSE(tips->titleString());
    tips->setContentBGColor(kit::Color::colorWithHexRGB("32404E"));
    tips->setBottomButtonBGColor(kit::Color::colorWithHexRGB("F62F2F"));
    tips->setBottomButtonTitle("go");
    EXPECT_EQ(tips->contentView().backgroundColor(), kit::Color::colorWithHexRGB("32404E"));
    EXPECT_EQ(tips->bottomButton().backgroundColor(), kit::Color::colorWithHexRGB("F62F2F"));
    EXPECT_EQ(tips->bottomButtonTitle(), "go");
    EXPECT_EQ(tips->bottomButton().titleForState(kit::ControlStateNormal), "go");
    // A detail wider than the card wraps within the button's width (230 points: 38 characters of
    // 6 points a line), centred, instead of running off the card's edges.
    tips->setDetailString(std::string(60, 'x'));
    // Lays the card out directly, without presenting it.
    tips->doLayout();
    // 38 characters of 6 points make 228. The 60 characters take two lines of 15 points, and (250
    // - 228) / 2 puts the label at x 11.
    EXPECT_EQ(tips->detaiLabel().frame().width(), 228);
    EXPECT_EQ(tips->detaiLabel().frame().height(), 30);
    EXPECT_EQ(tips->detaiLabel().frame().x(), 11);
}

}
}
