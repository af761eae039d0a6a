/*
 * Checks the banner by itself: the layout of its strip, the timing of its slides, touches passing
 * through it and its removal at logout. A banner is given its text, presented in the test window
 * and dismissed, and the simulated clock moves its animations. The order of completion and removal
 * matters most, because whoever presents banners in turn waits for that completion.
 */
#include "ui/alerts/TopNoticeView.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"
#include "service/ServiceNotifications.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

namespace {

class TopNoticeViewTest : public testsupport::UITest { };

// The deterministic measurer: 12-point ASCII is 6 points a character, lines 15 points high.
TEST_F(TopNoticeViewTest, TheStripFollowsItsTextAtEachScreenSize)
{
    // The last text has 91 characters, 546 points. Its first word alone needs 360, more than the
    // 352.5 left beside the margins even without an icon, so it breaks inside the word and ends on
    // line two.
    struct Case {
        kit::Size screen;
        std::string text;
        double margin;
        int lines;
    } cases[] = {
        { { 320, 568 }, "Goal", 5.0, 1 },
        { { 375, 667 }, "Goal", 7.5, 1 },
        // 320 − 20 − 15 = 285 points for the text: 60 characters take two lines.
        { { 320, 568 }, std::string(60, 'g'), 5.0, 2 },
        { { 375, 667 }, std::string(60, 'g') + " " + std::string(30, 'h'), 7.5, 2 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        useScreen(c.screen);
        auto banner = std::make_shared<TopNoticeView>();
        banner->setInfoString(c.text);
        banner->presentAnimated(false);
        banner->layoutIfNeeded();
        double icon = banner->iconImageView().frame().width();
        // Three margins: before the icon, between icon and text, and after the text.
        double available = c.screen.width - icon - 3 * c.margin;
        auto strip = banner->contentView().frame();
        EXPECT_EQ(banner->frame(), window->bounds());
        // The 46 points are the 33 above the text and 13 below it, so one line gives a strip of 61
        // and two lines give 76.
        EXPECT_EQ(strip, (kit::Rect { 0, 0, c.screen.width, c.lines * 15.0 + 46 }));
        auto iconFrame = banner->iconImageView().frame();
        EXPECT_EQ(iconFrame.x(), c.margin);
        // The icon is centred in the part of the strip below its top 20 points: 20 high in a strip
        // of 61, it starts at 30.5.
        EXPECT_EQ(iconFrame.y(), (strip.height() - 20 - icon) / 2 + 20);
        auto label = banner->infoLabel().frame();
        EXPECT_EQ(label.x(), c.margin + icon + c.margin);
        EXPECT_EQ(label.y(), 33);
        EXPECT_LE(label.width(), available);
        EXPECT_EQ(label.height(), c.lines * 15.0);
        EXPECT_EQ(banner->infoLabel().text(), c.text) << "plain text";
        EXPECT_DOUBLE_EQ(banner->contentView().alpha(), 0.95);
        banner->dismissAnimated(false);
    }
}

TEST_F(TopNoticeViewTest, SlidesInAndOutInOneSecondEach)
{
    auto banner = std::make_shared<TopNoticeView>();
    banner->setInfoString("Goal");
    bool shown = false;
    bool hidden = false;
    banner->presentAnimated(true, [&] { shown = true; });
    EXPECT_EQ(banner->superview(), window.get());
    advance(0.99);
    EXPECT_FALSE(shown);
    advance(0.01);
    EXPECT_TRUE(shown);
    EXPECT_EQ(banner->contentView().frame().y(), 0);
    banner->dismissAnimated(true, [&] {
        hidden = true;
        EXPECT_EQ(banner->superview(), window.get()) << "the completion runs before the banner leaves";
    });
    // Presented turns false as soon as the dismissal starts, while the banner is still in the
    // window.
    EXPECT_FALSE(banner->isPresented());
    advance(1.0);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(banner->contentView().alpha(), 0);
    EXPECT_EQ(banner->contentView().frame().y(), -banner->frame().height());
}

TEST_F(TopNoticeViewTest, TouchesGoThroughToTheAppBelow)
{
    auto below = std::make_shared<kit::Button>();
    below->setFrame({ 0, 0, 320, 100 });
    int taps = 0;
    below->addTarget(nullptr, "tap", kit::ControlEventTouchUpInside, [&](kit::Control&) { ++taps; });
    // Added before the banner, so the banner lies on top and has to let the touch through.
    window->addSubview(below);
    auto banner = std::make_shared<TopNoticeView>();
    banner->setInfoString("Goal");
    banner->presentAnimated(false);
    kit::ViewQuery::tapAt(*window, { 160, 40 });
    // Still within the banner's full-window frame but below the button, so this tap must not be
    // counted.
    kit::ViewQuery::tapAt(*window, { 160, 300 });
    runPending();
    EXPECT_EQ(taps, 1) << "the tap on the strip reached the button below";
    EXPECT_TRUE(banner->isPresented()) << "a tap never dismisses the banner";
}

TEST_F(TopNoticeViewTest, ALogoutTakesTheBannerDownAndALaterDismissalStillCompletes)
{
    auto banner = std::make_shared<TopNoticeView>();
    banner->presentAnimated(false);
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    advance(1.0);
    EXPECT_EQ(banner->superview(), nullptr);
    bool completed = false;
    // The banner is already gone, yet the completion must still run, or a caller waiting for it
    // would hang.
    banner->dismissAnimated(true, [&] { completed = true; });
    advance(1.0);
    EXPECT_TRUE(completed);
}

}
