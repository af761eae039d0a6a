#include "kit/ui/ActionSheet.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Rect;

namespace {

class PickerAndDialogTest : public testsupport::UITest { };

// Months and days: the day wheel has as many rows as the chosen month has days.
class MonthDays : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
public:
    std::vector<std::string> log;
    long numberOfComponentsInPickerView(kit::PickerView&) override { return 2; }
    long numberOfRowsInComponent(kit::PickerView& picker, long component) override
    {
        if (component == 0)
            return 12;
        long month = picker.selectedRowInComponent(0) + 1;
        return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                         : 31;
    }
    double widthForComponent(kit::PickerView& picker, long component) override { return picker.bounds().width() * (component == 0 ? 0.4 : 0.2); }
    std::optional<std::string> titleForRow(kit::PickerView&, long row, long component) override { return (component == 0 ? "M" : "D") + std::to_string(row + 1); }
    void didSelectRow(kit::PickerView& picker, long row, long component) override
    {
        log.push_back(std::to_string(component) + ":" + std::to_string(row));
        if (component == 0)
            picker.reloadComponent(1);
    }
};

TEST_F(PickerAndDialogTest, PickerSelectionTellsTheDelegateOnlyForTheUsersTurn)
{
    auto days = std::make_shared<MonthDays>();
    auto picker = std::make_shared<kit::PickerView>();
    EXPECT_EQ(picker->frame().size, kit::PickerView::DefaultSize);
    picker->setDataSource(days);
    picker->setDelegate(days);
    window->addSubview(picker);
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 31);

    picker->selectRow(30, 1, false);
    picker->selectRow(2, 0, false);
    EXPECT_TRUE(days->log.empty());
    // Turning to February cuts the day wheel to 28 rows; the selection follows.
    picker->turnToRow(1, 0);
    EXPECT_EQ(days->log, (std::vector<std::string> { "0:1" }));
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 28);
    EXPECT_EQ(picker->selectedRowInComponent(1), 27);
    // A turn past the last row stops on it.
    picker->turnToRow(99, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 11);
    EXPECT_EQ(days->log.back(), "0:11");
    EXPECT_EQ(picker->selectedRowInComponent(3), -1);

    runPending();
    // Each wheel: the selected row across the middle, then the rows next to it, nearest first (the
    // month wheel stands on its last row).
    auto shown = [&] {
        std::vector<std::string> out;
        for (auto* label : kit::ViewQuery::findViewsOfClass<kit::Label>(*picker)) {
            if (!label->isHidden())
                out.push_back(label->text().value_or("") + " " + std::to_string(static_cast<int>(label->frame().y())));
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string> { "M12 92", "M11 60", "M10 28", "D28 92", "D27 60", "D29 124", "D26 28", "D30 156" }));
    // The columns, 40 % and 20 % of 320, centred as a group.
    auto* month = kit::ViewQuery::findViewWithText(*picker, "M12");
    auto* day = kit::ViewQuery::findViewWithText(*picker, "D28");
    ASSERT_TRUE(month && day);
    EXPECT_EQ(month->frame(), (Rect { 64, 92, 128, 32 }));
    EXPECT_EQ(day->frame(), (Rect { 192, 92, 64, 32 }));

    // A tap on a row above turns that wheel to it, as the user's turn; a tap on the selected row
    // or outside the columns does nothing.
    kit::ViewQuery::tapAt(*window, { 220, 40 });
    EXPECT_EQ(days->log.back(), "1:25");
    EXPECT_EQ(picker->selectedRowInComponent(1), 25);
    kit::ViewQuery::tapAt(*window, { 100, 100 });
    kit::ViewQuery::tapAt(*window, { 20, 40 });
    EXPECT_EQ(days->log.size(), 3u);
    EXPECT_EQ(picker->selectedRowInComponent(0), 11);
}

// The title across the middle of the column at x, as the wheel stands now.
std::string middleTitle(kit::PickerView& picker, double x)
{
    picker.layoutIfNeeded();
    for (auto* label : kit::ViewQuery::findViewsOfClass<kit::Label>(picker)) {
        const auto frame = label->frame();
        if (frame.x() <= x && x < frame.maxX() && frame.y() == (picker.bounds().height() - frame.height()) / 2)
            return label->text().value_or("");
    }
    return "";
}

// A picker on `window` standing on the sixth day of the first month, telling `days` of its turns.
std::shared_ptr<kit::PickerView> dayWheelOn(kit::View& window, const std::shared_ptr<MonthDays>& days)
{
    auto picker = std::make_shared<kit::PickerView>();
    picker->setDataSource(days);
    picker->setDelegate(days);
    window.addSubview(picker);
    picker->selectRow(0, 0, false);
    picker->selectRow(5, 1, false);
    window.layoutIfNeeded();
    return picker;
}

// A finger on the day wheel turns it as on a phone: the rows follow it, a flick sends them on, and
// wherever the wheel would stop it settles on the nearest row; the delegate hears of the row once,
// when the wheel has settled, and not at all when it settles where it stood.
TEST_F(PickerAndDialogTest, AFingerTurnsAWheelThatSettlesOnARowAndTellsOnce)
{
    constexpr double Row = 32;
    struct Case {
        const char* name;
        std::vector<double> moves; // the finger's heights, each 0.05 s after the one before
        double lastStill; // the finger stays on its last height this long before it lifts
        long shownAtRelease; // the day row across the middle as the finger lifts, on its way
        bool settledAtRelease; // the finger lifted on a row: nothing left to travel
        std::vector<std::string> told; // once the wheel has settled
    };
    const std::vector<Case> cases {
        { "a drag of three rows up", { 130, 150 - 3 * Row }, 0.1, 8, true, { "1:8" } },
        { "a drag of 2.6 rows down: on the nearest row", { 170, 150 + 2.6 * Row }, 0.1, 2, false, { "1:2" } },
        { "a flick: further than the finger went", { 130, 114 }, 0, 11, false, { "1:11" } },
        { "a flick past the last row: on the last", { 130, 40 }, 0, 30, false, { "1:30" } },
        { "past the first row and let go: back on it", { 170, 150 + 8 * Row }, 0.1, 0, false, { "1:0" } },
        { "out and back: where it stood, nobody told", { 130, 150 - 2 * Row, 150 }, 0.1, 5, true, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto days = std::make_shared<MonthDays>();
        auto picker = dayWheelOn(*window, days);
        ASSERT_EQ(middleTitle(*picker, 220), "D6");

        window->sendTouchBegan({ 220, 150 });
        for (double y : c.moves) {
            advance(0.05);
            window->sendTouchMoved({ 220, y });
        }
        if (c.lastStill > 0) {
            advance(c.lastStill);
            window->sendTouchMoved({ 220, c.moves.back() });
        }
        window->sendTouchEnded({ 220, c.moves.back() });
        EXPECT_EQ(middleTitle(*picker, 220), "D" + std::to_string(c.shownAtRelease + 1));
        EXPECT_EQ(days->log, c.settledAtRelease ? c.told : std::vector<std::string> {}) << "told only once settled";
        advance(kit::ScrollView::DecelerationDuration);
        EXPECT_EQ(days->log, c.told);
        const long settled = c.told.empty() ? 5 : c.shownAtRelease;
        EXPECT_EQ(picker->selectedRowInComponent(1), settled);
        EXPECT_EQ(middleTitle(*picker, 220), "D" + std::to_string(settled + 1));
        // Settled, the rows stand where a selection by code puts them.
        auto frames = [&] {
            std::vector<std::string> out;
            for (auto* label : kit::ViewQuery::findViewsOfClass<kit::Label>(*picker))
                if (!label->isHidden())
                    out.push_back(label->text().value_or("") + " " + kit::toString(label->frame()));
            return out;
        };
        const auto turned = frames();
        picker->selectRow(settled, 1, false);
        picker->layoutIfNeeded();
        EXPECT_EQ(turned, frames());
        picker->removeFromSuperview();
    }
}

// A finger that rests before it lifts leaves the wheel on the row under the middle, however fast
// it moved before the rest (a finger reports a touch only when it moves); a flick carries the
// wheel on by the speed of the finger's last moments alone.
TEST_F(PickerAndDialogTest, AWheelLetGoAfterTheFingerRestedStaysOnTheRowUnderTheMiddle)
{
    constexpr double Row = 32;
    constexpr double Frame = 0.02;
    struct Move {
        double after; // seconds after the touch before
        double y;
    };
    using Moves = std::vector<Move>;
    // `count` moves `each` seconds apart over `distance` points from `from` (up is negative), the
    // first `first` seconds after the touch before.
    auto steady = [](double from, double distance, int count, double each, double first) {
        Moves moves;
        for (int i = 1; i <= count; ++i)
            moves.push_back({ i == 1 ? first : each, from + distance * i / count });
        return moves;
    };
    auto join = [](Moves a, const Moves& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const double rested = 0.3;
    struct Case {
        const char* name;
        Moves moves; // from the day row 5 ("D6") at height 150
        double restBeforeLift; // the finger stays on its last height this long, reporting nothing
        long lands; // the day row the wheel settles on
    };
    const std::vector<Case> cases {
        { "two rows up slowly, rested, let go: on the row under the middle", steady(150, -2 * Row, 20, Frame, Frame), rested, 7 },
        { "one row up slowly, rested", steady(150, -Row, 10, Frame, Frame), rested, 6 },
        { "two rows down, rested a little longer than the velocity's window", steady(150, 2 * Row, 20, Frame, Frame),
            kit::PanGestureRecognizer::VelocityWindow + Frame, 3 },
        // 30 points in 0.06 s: 500 points a second carry the wheel 250 points (7.8 rows) further.
        { "a flick carries the wheel on", steady(150, -30, 3, Frame, Frame), 0, 14 },
        { "a slow drag, a rest, then a flick: the flick's speed alone",
            join(steady(150, -2 * Row, 20, Frame, Frame), steady(150 - 2 * Row, -30, 3, Frame, rested + Frame)), 0, 16 },
        // The window host hands over the moves of one frame together, at one time.
        { "a flick whose last two moves came in one frame carries on", { { Frame, 140 }, { Frame, 130 }, { Frame, 120 }, { 0, 110 } }, 0, 17 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto days = std::make_shared<MonthDays>();
        auto picker = dayWheelOn(*window, days);
        ASSERT_EQ(middleTitle(*picker, 220), "D6");

        window->sendTouchBegan({ 220, 150 });
        for (const auto& move : c.moves) {
            advance(move.after);
            window->sendTouchMoved({ 220, move.y });
        }
        advance(c.restBeforeLift);
        window->sendTouchEnded({ 220, c.moves.back().y });
        advance(kit::ScrollView::DecelerationDuration);
        EXPECT_EQ(picker->selectedRowInComponent(1), c.lands);
        EXPECT_EQ(days->log, (std::vector<std::string> { "1:" + std::to_string(c.lands) }));
        EXPECT_EQ(middleTitle(*picker, 220), "D" + std::to_string(c.lands + 1));
        picker->removeFromSuperview();
    }
}

class AlertLog : public kit::AlertViewDelegate, public kit::ActionSheetDelegate {
public:
    std::vector<std::string> log;
    void clickedButtonAtIndex(kit::AlertView&, long i) override { log.push_back("alert clicked " + std::to_string(i)); }
    void willDismissWithButtonIndex(kit::AlertView&, long i) override { log.push_back("alert willDismiss " + std::to_string(i)); }
    void didDismissWithButtonIndex(kit::AlertView&, long i) override { log.push_back("alert didDismiss " + std::to_string(i)); }
    void clickedButtonAtIndex(kit::ActionSheet&, long i) override { log.push_back("sheet clicked " + std::to_string(i)); }
    // The sheet's dismissal calls are not logged; they stay visible beside the alert's.
    using kit::ActionSheetDelegate::didDismissWithButtonIndex;
    using kit::ActionSheetDelegate::willDismissWithButtonIndex;
};

TEST_F(PickerAndDialogTest, AlertButtonsAreDelegatedByIndex)
{
    auto log = std::make_shared<AlertLog>();
    auto alert = std::make_shared<kit::AlertView>("delete_news", "confirm_delete_news", log, "cancel", std::vector<std::string> { "done" });
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "done");
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());

    alert->show();
    alert->show();
    ASSERT_EQ(kit::AlertView::visibleAlertViews().size(), 1u);
    EXPECT_EQ(alert->superview(), window.get());
    EXPECT_TRUE(alert->isVisible());
    // Two buttons side by side at the bottom of a centred card.
    runPending();
    EXPECT_EQ(alert->buttonAtIndex(0)->frame().y(), alert->buttonAtIndex(1)->frame().y());
    EXPECT_EQ(alert->buttonAtIndex(1)->frame().x(), kit::AlertView::Width / 2);

    kit::ViewQuery::tap(*alert->buttonAtIndex(1));
    EXPECT_EQ(log->log, (std::vector<std::string> { "alert clicked 1", "alert willDismiss 1", "alert didDismiss 1" }));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());

    // Shown again and answered by index; a tap on a closed alert does nothing.
    log->log.clear();
    alert->show();
    kit::AlertView::visibleAlertViews().front()->tapButtonAtIndex(0);
    alert->tapButtonAtIndex(1);
    EXPECT_EQ(log->log.front(), "alert clicked 0");
    EXPECT_EQ(log->log.size(), 3u);

    // Without a window the alert is still shown, and kept alive while it is.
    window.reset();
    std::weak_ptr<kit::AlertView> weak;
    {
        auto loose = std::make_shared<kit::AlertView>(std::nullopt, "notice", log, "done", std::vector<std::string> {});
        weak = loose;
        loose->show();
    }
    ASSERT_EQ(kit::AlertView::visibleAlertViews().size(), 1u);
    weak.lock()->tapButtonAtIndex(0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(PickerAndDialogTest, ActionSheetIndicesFollowTheDisplayOrder)
{
    auto log = std::make_shared<AlertLog>();
    auto sheet = std::make_shared<kit::ActionSheet>(std::nullopt, log, "cancel", "delete", std::vector<std::string> { "report", "block" });
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonAtIndex(4), nullptr);
    sheet->setFont(kit::Font::systemFontOfSize(16));
    EXPECT_EQ(sheet->buttonAtIndex(2)->titleLabel()->font(), kit::Font::systemFontOfSize(16));

    auto host = std::make_shared<kit::View>(Rect { 0, 0, 100, 100 });
    window->addSubview(host);
    sheet->showInView(host.get());
    EXPECT_EQ(sheet->superview(), window.get());
    runPending();
    // Rows of 44 from the bottom, the cancel row 8 points apart.
    EXPECT_EQ(sheet->buttonAtIndex(3)->convertRectTo(sheet->buttonAtIndex(3)->bounds(), nullptr), (Rect { 8, 568 - 8 - 44, 304, 44 }));
    EXPECT_EQ(sheet->buttonAtIndex(2)->convertRectTo(sheet->buttonAtIndex(2)->bounds(), nullptr).maxY(), 568 - 8 - 44 - 8);

    // A disabled button takes no tap; a tap outside the sheet answers with the cancel index.
    sheet->buttonAtIndex(1)->setEnabled(false);
    EXPECT_EQ(sheet->buttonAtIndex(1)->currentTitleColor(), kit::Color::lightGrayColor());
    sheet->tapButtonAtIndex(1);
    kit::ViewQuery::tap(*sheet->buttonAtIndex(1));
    EXPECT_TRUE(log->log.empty());
    kit::ViewQuery::tapAt(*window, { 160, 100 });
    EXPECT_EQ(log->log, (std::vector<std::string> { "sheet clicked 3" }));
    EXPECT_FALSE(sheet->isVisible());
}

class HudLog : public kit::ProgressHudDelegate {
public:
    int hidden = 0;
    void hudWasHidden(kit::ProgressHud&) override { ++hidden; }
};

TEST_F(PickerAndDialogTest, HudShowsItsElementsStackedAndHidesAfterADelay)
{
    auto screen = std::make_shared<kit::View>(Rect { 0, 0, 320, 568 });
    window->addSubview(screen);
    auto hud = kit::ProgressHud::showHUDAddedTo(*screen, true);
    auto log = std::make_shared<HudLog>();
    hud->setDelegate(log);
    hud->setRemoveFromSuperViewOnHide(true);
    EXPECT_EQ(hud->frame(), screen->bounds());
    EXPECT_TRUE(hud->isShowing());
    EXPECT_NE(hud->layer().animationForKey("opacity"), nullptr);

    // Text only: the panel is the label's size plus the margins, centred and offset.
    hud->setMode(kit::ProgressHudMode::Text);
    hud->label().setFont(kit::Font::systemFontOfSize(16)); // ASCII 8 wide, lines 20 high
    hud->setLabelText("failed");
    hud->setMargin(10);
    hud->setYOffset(-32);
    runPending();
    EXPECT_EQ(hud->panel().frame(), (Rect { 126, 232, 68, 40 }));
    EXPECT_EQ(hud->label().frame(), (Rect { 10, 10, 48, 20 }));

    // A spinner over a details text.
    hud->setMode(kit::ProgressHudMode::Indeterminate);
    hud->setLabelText(std::nullopt);
    hud->detailsLabel().setFont(kit::Font::systemFontOfSize(16));
    hud->setDetailsLabelText("0123456789");
    hud->setYOffset(0);
    runPending();
    EXPECT_EQ(hud->panel().frame().size, (kit::Size { 100, 37 + 4 + 20 + 20 }));
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<kit::ActivityIndicatorView>(hud->panel()).front()->isAnimating());

    // A delayed hide, replaced by a later one; showing again cancels it.
    hud->hide(true, 2);
    hud->hide(true, 3);
    advance(2.5);
    EXPECT_TRUE(hud->isShowing());
    hud->show(false);
    advance(5);
    EXPECT_TRUE(hud->isShowing());
    hud->hide(true, 1);
    advance(1);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(log->hidden, 0); // still fading
    advance(kit::ProgressHud::AnimationDuration);
    EXPECT_EQ(log->hidden, 1);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_FALSE(kit::ProgressHud::hideHUDForView(*screen, false));
}

}
