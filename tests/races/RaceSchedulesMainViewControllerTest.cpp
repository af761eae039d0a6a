/*
 * Drives the schedules tab through its day bar, swipes and calendar, with scripted "diary" answers
 * and a clock under the tests' control. Each test opens the tab, which loads today, and then
 * checks the selected button, the rows and the days requested. The requests are read from the
 * transport's call log, which keeps growing during a test, so each expected list of days repeats
 * the earlier ones and adds the new. The clock starts late in the evening of the 14th, which puts
 * the turn of the day within reach of a short advance.
 */
#include "races/RaceSchedulesMainViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "tests/races/RaceSchedulesMainViewControllerTestApi.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// The clock of the tests starts at 2023-11-14 22:13:20 UTC (the zone of the tests).
constexpr double StartOfNov15 = 1'700'006'400;
// In seconds. Whole days can simply be added to StartOfNov15, since the tests' zone is UTC and has
// no clock changes.
constexpr double Day = 86'400;

// diary.json: the sample day, 2101 东屿流浪者 (finished), 2102 赛洛星 (live), 2103 北原体育 (not begun).
class RaceSchedulesMainViewControllerTest : public testsupport::ScreenTest {
protected:
    // Builds a new tab on each call and lets its first load finish, so a test starts with today's
    // rows on screen. A test that needs another screen size or clock time sets it before calling
    // this.
    void open()
    {
        tab = std::make_shared<RaceSchedulesMainViewController>();
        // This fixture's open() hides the base class's function of the same name, so the call has
        // to be qualified.
        ScreenTest::open(tab);
        settle();
        advance(0.5);
    }
    RoundDotToolbar& bar() { return *tab->mainView().toolbar(); }
    std::string titles()
    {
        // Titles are joined with single blanks, and a button without a title adds an empty one.
        std::string out;
        for (const auto& button : bar().buttons())
            out += (out.empty() ? "" : " ") + button->titleForState(kit::ControlStateNormal).value_or("");
        return out;
    }
    // The days asked of "diary", in order ("20231114 20231115").
    std::string daysAsked()
    {
        std::string out;
        for (const auto& call : transport->calls()) {
            auto at = call.url().find("v3/diary?day=");
            // The text searched for is 13 characters long, so at + 13 is the first digit of the
            // day and 8 characters take all of 20231114. Calls to other addresses are passed over.
            if (at != std::string::npos)
                out += (out.empty() ? "" : " ") + call.url().substr(at + 13, 8);
        }
        return out;
    }
    // Counts the analytics lines for a chosen day. An unchanged count shows that a swipe did not
    // even select a day, which the call log alone would not tell.
    size_t dateEvents()
    {
        // The log is held in a local so that begin and end belong to the same container.
        auto log = kit::AnalyticsReporter::shared().log();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("event race_schedules_date"); }));
    }
    // Hands the tab a recognizer that carries only a direction, with no touches behind it. The
    // recognizer lives on the stack, so it is valid only until this function returns.
    void swipe(unsigned direction)
    {
        kit::SwipeGestureRecognizer recognizer;
        recognizer.setDirection(direction);
        tab->hadleSwipe(&recognizer);
        settle();
    }
    // Opens the calendar, turns it to `date` and taps done.
    void choose(kit::Date date)
    {
        // A failed ASSERT here returns from choose only; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(kit::ViewQuery::tap(*RaceSchedulesMainViewControllerTestApi(*tab).calendarButton()));
        advance(0.3);
        ASSERT_TRUE(tab->dateChooseView());
        tab->dateChooseView()->setChoosedDate(date);
        ASSERT_TRUE(kit::ViewQuery::tap(tab->dateChooseView()->rightButton()));
        settle();
        advance(0.5);
    }

    std::shared_ptr<RaceSchedulesMainViewController> tab;
};

// The count follows the width, not the height: both screens 320 wide hold six days, 375 holds
// seven and 414 holds eight. The first button says today instead of 14.
TEST_F(RaceSchedulesMainViewControllerTest, TheBarHoldsTodayAndAsManyDaysAsFitTheScreen)
{
    struct Case {
        kit::Size screen;
        const char* titles;
    } cases[] = {
        { { 320, 480 }, "今天 15 16 17 18 19" },
        { { 320, 568 }, "今天 15 16 17 18 19" },
        { { 375, 667 }, "今天 15 16 17 18 19 20" },
        { { 414, 736 }, "今天 15 16 17 18 19 20 21" },
    };
    for (const auto& c : cases) {
        useScreen(c.screen);
        open();
        EXPECT_EQ(titles(), c.titles) << c.screen.width << "x" << c.screen.height;
        // Both the fixture's and the window's references to the old tab are dropped before the
        // next case changes the screen size.
        tab.reset();
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(RaceSchedulesMainViewControllerTest, TodayLoadsFirstAndEachDayAndSwipeLoadsItsDay)
{
    open();
    EXPECT_EQ(bar().selectedIndex(), 0u);
    EXPECT_EQ(daysAsked(), "20231114");
    EXPECT_EQ(dateEvents(), 1u);
    EXPECT_EQ(testsupport::shownRows(tab->specificDateViewController()->tableView()), "东屿流浪者 | 赛洛星 | 北原体育");

    // A row class per state: the finished match with the arrow, the live one with its red status
    // and star, the one not begun without score columns.
    auto& table = tab->specificDateViewController()->tableView();
    // Each match stands in a section of its own, so the index paths differ in the section and the
    // row is 0. A cell of another class casts to null, which the ASSERT below catches before
    // anything is dereferenced.
    auto finished = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    auto live = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    auto soon = std::dynamic_pointer_cast<BeginSoonRaceTableViewCell>(table.cellForRowAtIndexPath({ 2, 0 }));
    ASSERT_TRUE(finished && live && soon);
    EXPECT_TRUE(finished->isFinished());
    EXPECT_EQ(live->statusLabel()->textColor(), ColorAdditional::textRedColor());
    EXPECT_EQ(live->startPanKouLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_FALSE(live->addFavButton()->isHidden());
    EXPECT_EQ(live->hostScoreLabel()->text(), "0");
    EXPECT_EQ(soon->statusLabel()->textColor(), ColorAdditional::textGreenColor());

    // Button 2 is two days after the 14th, hence the request for the 16th and the quantity of 2 in
    // the event.
    ASSERT_TRUE(kit::ViewQuery::tap(*bar().buttons()[2]));
    settle();
    EXPECT_EQ(daysAsked(), "20231114 20231116");
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "event race_schedules_date {quantity=2, type=距离今日}"), log.end());

    // A left swipe goes one day on and a right swipe one day back: from the 16th to the 17th, then
    // back to the 16th and the 15th.
    swipe(kit::SwipeDirectionLeft);
    swipe(kit::SwipeDirectionRight);
    swipe(kit::SwipeDirectionRight);
    EXPECT_EQ(daysAsked(), "20231114 20231116 20231117 20231116 20231115");
    // On today a right swipe, on the last day a left swipe, do nothing.
    swipe(kit::SwipeDirectionRight);
    // The swipe before this one went from the 15th to today and loaded the 14th; this one starts
    // on today and adds no request.
    swipe(kit::SwipeDirectionRight);
    // Index 5 is the last of the six days on this screen, the 19th. Selecting it from code loads
    // the day just as a tap does.
    bar().setSelectedIndex(5);
    settle();
    // Taken after the 19th has loaded, so only the left swipe that follows could raise it.
    size_t events = dateEvents();
    swipe(kit::SwipeDirectionLeft);
    EXPECT_EQ(dateEvents(), events);
    EXPECT_EQ(daysAsked(), "20231114 20231116 20231117 20231116 20231115 20231114 20231119");
}

TEST_F(RaceSchedulesMainViewControllerTest, TheCalendarOffersThreeMonthsBackToAWeekAheadAndADateOffTheBarClearsIt)
{
    open();
    ASSERT_TRUE(kit::ViewQuery::tap(*RaceSchedulesMainViewControllerTestApi(*tab).calendarButton()));
    advance(0.3);
    ASSERT_TRUE(tab->dateChooseView());
    EXPECT_EQ(tab->dateChooseView()->minDate().seconds, 1'691'971'200); // 2023-08-14 00:00
    EXPECT_EQ(tab->dateChooseView()->maxDate().seconds, StartOfNov15 + 6 * Day); // 2023-11-21 00:00
    // The calendar button's action again closes it (the chooser's glass covers the bar meanwhile).
    tab->chooseDateAction(nullptr);
    advance(0.3);
    EXPECT_FALSE(tab->dateChooseView()->isPresented());

    // A week ahead is off the six days of this screen: no day is selected, that day loads, swipes
    // do nothing and coming back keeps it.
    choose(kit::Date { StartOfNov15 + 6 * Day });
    // The bar covers the 14th to the 19th at indexes 0 to 5, so the 21st has no button.
    EXPECT_EQ(bar().selectedIndex(), IndicatorToolbar::NotFound);
    EXPECT_EQ(daysAsked(), "20231114 20231121");
    swipe(kit::SwipeDirectionLeft);
    EXPECT_EQ(daysAsked(), "20231114 20231121");
    // Pushing a screen and popping it makes the tab appear again, which must not put today in
    // place of the chosen date.
    tab->navigationController()->pushViewController(std::make_shared<kit::ViewController>(), false);
    tab->navigationController()->popViewControllerAnimated(false);
    EXPECT_EQ(tab->specificDateViewController()->date().seconds, StartOfNov15 + 6 * Day);

    // The start of today is before now and still today.
    choose(kit::Date { StartOfNov15 - Day });
    // The chosen date is midnight of the 14th while the clock is past 22:00 that day, so the match
    // has to go by calendar day. The day is requested again although it was loaded at the start.
    EXPECT_EQ(bar().selectedIndex(), 0u);
    EXPECT_EQ(daysAsked(), "20231114 20231121 20231114");
}

TEST_F(RaceSchedulesMainViewControllerTest, JustBeforeMidnightTheStartOfTomorrowIsTheSecondDay)
{
    // Set before the tab is built, at 23:59:30. Opening and choosing advance the clock by little
    // more than a second, so today is still the 14th.
    clock->set(StartOfNov15 - 30);
    open();
    choose(kit::Date { StartOfNov15 });
    // The chosen midnight is less than a minute away, yet it is the next calendar day. Counting
    // whole spans of 24 hours would give index 0.
    EXPECT_EQ(bar().selectedIndex(), 1u);
    EXPECT_EQ(daysAsked(), "20231114 20231115");
}

TEST_F(RaceSchedulesMainViewControllerTest, AFailedLoadOfAnotherDayLeavesNoRowsOfTheDayBefore)
{
    open();
    ASSERT_EQ(testsupport::shownRows(tab->specificDateViewController()->tableView()), "东屿流浪者 | 赛洛星 | 北原体育");
    transport->on("diary", Answer::failure(kit::URLError::CannotConnectToHost));
    ASSERT_TRUE(kit::ViewQuery::tap(*bar().buttons()[1]));
    settle();
    advance(0.5);
    // Rows of the 14th left under the button of the 15th would pass for that day's matches, so the
    // table must be empty and the empty view shown.
    EXPECT_EQ(testsupport::shownRows(tab->specificDateViewController()->tableView()), "");
    EXPECT_FALSE(tab->specificDateViewController()->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("request_failed")));

    // A failed pull of the same day keeps what it shows.
    transport->on("diary", Answer::file("diary"));
    // A successful load puts rows back first, so the failed refresh below has something it could
    // lose.
    ASSERT_TRUE(kit::ViewQuery::tap(*bar().buttons()[2]));
    settle();
    advance(0.5);
    transport->on("diary", Answer::failure(kit::URLError::CannotConnectToHost));
    tab->specificDateViewController()->beginRefresh();
    settle();
    EXPECT_EQ(testsupport::shownRows(tab->specificDateViewController()->tableView()), "东屿流浪者 | 赛洛星 | 北原体育");
}

TEST_F(RaceSchedulesMainViewControllerTest, AfterMidnightTheDaysAreRenamedWithoutALoad)
{
    open();
    ASSERT_TRUE(kit::ViewQuery::tap(*bar().buttons()[1]));
    settle();
    // Counted after both days have loaded, so any request made on coming back would show as a
    // difference.
    size_t calls = callsTo("v3/diary?");
    tab->navigationController()->pushViewController(std::make_shared<kit::ViewController>(), false);
    // Two hours after 22:13 on the 14th is past midnight, so today is now the 15th and the bar
    // starts there.
    advance(2 * 3600);
    tab->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(titles(), "今天 16 17 18 19 20");
    EXPECT_EQ(callsTo("v3/diary?"), calls);
    // The second button stays selected and now stands for the 16th. The date equals the current
    // time plus a day to the second, so it is set on return and is not rounded to midnight.
    EXPECT_EQ(tab->specificDateViewController()->date().seconds, now() + Day);
}

}
