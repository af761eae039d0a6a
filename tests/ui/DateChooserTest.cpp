/*
 * Checks the date chooser sheet, the three-wheel picker inside it and a small list search helper.
 * Most tests set the fixture's clock first, build a chooser or a bare picker, change its date,
 * bounds or wheels, and compare the result as formatted text. The chooser takes its range from the
 * day it is made on, so the clock has to be set before it is built. A turned wheel changes the
 * picker's date, which the chooser then reports as its own, and two recording delegates show what
 * callers are told.
 */
#include "kit/base/Date.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/DateChooseViewTestApi.h"
#include "ui/ArrayAdditional.h"
#include "ui/DateChooseView.h"
#include "ui/DatePicker.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// The parts must name a real date, because the calendar's optional answer is dereferenced
// unchecked. Without an hour the result is midnight, the form in which the bounds are expected.
kit::Date day(long year, long month, long dayOfMonth, long hour = 0)
{
    return *kit::Calendar::current().date({ .year = year, .month = month, .day = dayOfMonth, .hour = hour });
}

// Hours and minutes are included so that a time of day left on a date shows up in the comparison.
std::string text(kit::Date date)
{
    return *kit::Calendar::current().format(date, "yyyy-MM-dd HH:mm");
}

// The rows of the three wheels as "months | days | years", first and last titles of each.
std::string wheels(DatePicker& picker)
{
    std::string out;
    for (long component : { DatePicker::MonthComponent, DatePicker::DayComponent, DatePicker::YearComponent }) {
        long rows = picker.numberOfRowsInComponent(component);
        if (!out.empty())
            out += " | ";
        // A missing title prints as "-" instead of failing, so a wheel with wrong rows shows in
        // the compared text. The count comes first: "22 1..22" is 22 rows from 1 to 22.
        out += std::to_string(rows) + " " + picker.titleForRow(0, component).value_or("-") + ".." + picker.titleForRow(rows - 1, component).value_or("-");
    }
    return out;
}

// Keeps the picker's date as it stood at each call, so the list shows both what was reported and
// how often.
class DateRecorder : public DatePickerDelegate {
public:
    void dateOfPickerDidChanged(DatePicker& picker) override { dates.push_back(text(picker.date())); }
    std::vector<std::string> dates;
};

class ChoiceReader : public PresentChooseViewDelegate {
public:
    void presentChooseViewDidChose(PresentChooseView& chooser) override
    {
        // The date is read from the chooser during the callback, as a real delegate would do it.
        // The reference cast throws if some other kind of chooser reports, and a chosen date must
        // exist.
        chosen = text(*dynamic_cast<DateChooseView&>(chooser).choosedDate());
    }
    std::string chosen;
};

class DateChooserTest : public testsupport::UITest {
protected:
    // The default hour is in the afternoon, so a chooser that failed to cut today to midnight
    // would show 15:00.
    void today(long year, long month, long dayOfMonth, long hour = 15) { clock->set(day(year, month, dayOfMonth, hour).seconds); }
};

TEST_F(DateChooserTest, TheRangeRunsFromThreeMonthsBackToAWeekAhead)
{
    struct Case {
        long year, month, dayOfMonth;
        std::string min, max, wheelsAtMax;
    };
    // The cases are a range within one year, one across New Year, and a day missing three months
    // back: 31 May has no 31 February and falls to the 28th. The maximum is seven days on, so 31
    // May gives 7 June.
    for (const auto& c : std::vector<Case> {
             { 2026, 6, 15, "2026-03-15 00:00", "2026-06-22 00:00", "10 March..December | 22 1..22 | 1 2026..2026" },
             { 2027, 1, 10, "2026-10-10 00:00", "2027-01-17 00:00", "1 January..January | 17 1..17 | 2 2026..2027" },
             { 2026, 5, 31, "2026-02-28 00:00", "2026-06-07 00:00", "11 February..December | 7 1..7 | 1 2026..2026" },
         }) {
        SCOPED_TRACE(c.min);
        today(c.year, c.month, c.dayOfMonth);
        auto chooser = std::make_shared<DateChooseView>();
        EXPECT_EQ(text(chooser->today()), text(day(c.year, c.month, c.dayOfMonth)));
        EXPECT_EQ(text(chooser->minDate()), c.min);
        EXPECT_EQ(text(chooser->maxDate()), c.max);
        // A new chooser starts at its maximum, which is why the wheels below are those of the last
        // month in the range.
        EXPECT_EQ(text(*chooser->choosedDate()), c.max);
        // With both bounds in one year the month wheel still runs on to December, while the day
        // wheel ends at the maximum's day. Across New Year the later year offers January alone.
        EXPECT_EQ(wheels(DateChooseViewTestApi(*chooser).datePicker()), c.wheelsAtMax);
    }

    // In the earlier year of a chooser made on 10 January only October (from the 10th) to
    // December is offered.
    today(2027, 1, 10);
    auto chooser = std::make_shared<DateChooseView>();
    chooser->setChoosedDate(day(2026, 10, 20));
    EXPECT_EQ(wheels(DateChooseViewTestApi(*chooser).datePicker()), "3 October..December | 22 10..31 | 2 2026..2027");
    auto& picker = DateChooseViewTestApi(*chooser).datePicker();
    EXPECT_EQ(picker.selectedRowInComponent(DatePicker::MonthComponent), 0);
    // Rows count from the first one offered: the 20th is row 20 - 10 = 10 on a day wheel that
    // starts at the 10th.
    EXPECT_EQ(picker.selectedRowInComponent(DatePicker::DayComponent), 10);
    EXPECT_EQ(picker.selectedRowInComponent(DatePicker::YearComponent), 0);
}

TEST_F(DateChooserTest, TheChosenDateIsKeptWithinTheRange)
{
    today(2026, 6, 15);
    struct Case {
        const char* what;
        std::optional<kit::Date> given;
        std::string kept;
    };
    // Bounds are midnights and count as whole moments: 22 June 09:00 lies after the maximum of 22
    // June 00:00 and is pulled back to it. A date inside the range keeps its hour.
    for (const auto& c : std::vector<Case> {
             { "none", std::nullopt, "2026-06-22 00:00" },
             { "later on the last day", day(2026, 6, 22, 9), "2026-06-22 00:00" },
             { "after the maximum", day(2026, 7, 1), "2026-06-22 00:00" },
             { "before the minimum", day(2026, 3, 14, 23), "2026-03-15 00:00" },
             { "inside, with its time", day(2026, 4, 2, 9), "2026-04-02 09:00" },
         }) {
        SCOPED_TRACE(c.what);
        auto chooser = std::make_shared<DateChooseView>();
        // Starts from a date that no case expects, so a call that did nothing would be noticed. It
        // also shows that giving no date returns to the maximum instead of keeping 1 May.
        chooser->setChoosedDate(day(2026, 5, 1));
        chooser->setChoosedDate(c.given);
        EXPECT_EQ(text(*chooser->choosedDate()), c.kept);
        // The chooser and its picker must agree after clamping, or the wheels would show another
        // day than the one reported.
        EXPECT_EQ(text(DateChooseViewTestApi(*chooser).datePicker().date()), c.kept);
    }
}

TEST_F(DateChooserTest, TurningAWheelKeepsTheDayWithinTheMonthAndTheRange)
{
    struct Case {
        const char* what;
        kit::Date min;
        std::optional<kit::Date> max;
        kit::Date start;
        long component, row;
        std::string result;
    };
    // The day is first fitted to the new month, then the date to the range. Row 4 from March is
    // July, so 10 April becomes 10 July and is pulled back to 9 June. Years start at 2027, so row
    // 5 is the leap year 2032 and 29 February survives, while row 0 cuts it to the 28th.
    for (const auto& c : std::vector<Case> {
             // Made on 2 June: 2 March to 9 June. April is row 1 of a wheel that starts at March.
             { "31 March to April", day(2026, 3, 2), day(2026, 6, 9), day(2026, 3, 31), DatePicker::MonthComponent, 1, "2026-04-30 00:00" },
             { "a month after the maximum", day(2026, 3, 2), day(2026, 6, 9), day(2026, 4, 10), DatePicker::MonthComponent, 4, "2026-06-09 00:00" },
             { "a day in the minimum's month", day(2026, 3, 2), day(2026, 6, 9), day(2026, 3, 20), DatePicker::DayComponent, 0, "2026-03-02 00:00" },
             { "a day in a later month", day(2026, 3, 2), day(2026, 6, 9), day(2026, 4, 20, 7), DatePicker::DayComponent, 4, "2026-04-05 07:00" },
             { "29 February to a common year", day(2027, 1, 1), std::nullopt, day(2028, 2, 29), DatePicker::YearComponent, 0, "2027-02-28 00:00" },
             { "29 February to a leap year", day(2027, 1, 1), std::nullopt, day(2028, 2, 29), DatePicker::YearComponent, 5, "2032-02-29 00:00" },
         }) {
        SCOPED_TRACE(c.what);
        auto picker = std::make_shared<DatePicker>();
        // Cases without a maximum keep the picker's own, which lies far enough ahead for the year
        // 2032 to be reached.
        if (c.max)
            picker->setMaximumDate(*c.max);
        picker->setMinimumDate(c.min);
        picker->setDate(c.start);
        auto recorder = std::make_shared<DateRecorder>();
        // Attached only after the bounds and the start date are set, so that the recorder holds
        // nothing but the turn.
        picker->setDateDelegate(recorder);
        picker->turnToRow(c.row, c.component);
        EXPECT_EQ(text(picker->date()), c.result);
        // Exactly one report is expected, with the corrected date; an extra call carrying the
        // uncorrected day would fail here.
        EXPECT_EQ(recorder->dates, std::vector<std::string> { c.result });
    }
}

TEST_F(DateChooserTest, MonthNamesAreEnglishWhateverTheLanguage)
{
    // The app's texts and its other dates follow its language; the month wheel stays English.
    struct Case {
        const char* name;
        const char* deviceLocale;
        std::vector<std::string> languages;
    } cases[] = {
        { "Chinese texts", "", { "zh-Hans" } },
        { "English texts", "", { "en", "zh-Hans" } },
        { "a language without a table of texts", "", { "fr", "zh-Hans" } },
        { "a Chinese device", "zh_CN", { "zh-Hans" } },
    };
    // Gives English a table of texts, which sets it apart from French, the case of a language that
    // has none.
    kit::Localization::shared().setTable("en", { { "done", "Done" } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Calendar::setDefaultLocale(c.deviceLocale);
        // Language and locale are shared by the whole process, so each round sets both before
        // building its chooser.
        kit::Localization::shared().setPreferredLanguages(c.languages);
        today(2026, 6, 15);
        auto chooser = std::make_shared<DateChooseView>();
        auto& picker = DateChooseViewTestApi(*chooser).datePicker();
        EXPECT_EQ(picker.titleForRow(0, DatePicker::MonthComponent), "March");
        EXPECT_EQ(picker.titleForRow(9, DatePicker::MonthComponent), "December");
    }
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    today(2026, 6, 15);
    auto chooser = std::make_shared<DateChooseView>();
    auto& picker = DateChooseViewTestApi(*chooser).datePicker();
    // There is no fourth wheel: asking for it must give no title and no rows rather than fail.
    EXPECT_EQ(picker.titleForRow(0, 3), std::nullopt);
    EXPECT_EQ(picker.numberOfRowsInComponent(3), 0);
    // The widths are 40, 20 and 40 per cent of a 320-point picker and add up to it exactly.
    EXPECT_EQ(picker.widthForComponent(DatePicker::MonthComponent), 128);
    EXPECT_EQ(picker.widthForComponent(DatePicker::DayComponent), 64);
    EXPECT_EQ(picker.widthForComponent(DatePicker::YearComponent), 128);
    // The English month names must not be had by storing a language choice in the app's defaults.
    EXPECT_FALSE(defaults->objectForKey("AppleLanguages"));
}

TEST_F(DateChooserTest, BoundsMoveEachOtherAndNeverTheDate)
{
    today(2026, 6, 15);
    auto picker = std::make_shared<DatePicker>();
    EXPECT_EQ(text(picker->date()), "2026-06-15 00:00");
    EXPECT_EQ(text(picker->maximumDate()), "2126-06-15 00:00");
    // The minimum now lies after the date of 15 June, which still must not move. The 10 o'clock is
    // dropped from the bound.
    picker->setMinimumDate(day(2026, 8, 1, 10));
    EXPECT_EQ(text(picker->minimumDate()), "2026-08-01 00:00");
    // The bound set last wins: a maximum of 1 July below the minimum of 1 August pulls the minimum
    // down with it. Further on, a minimum of 1 September pushes the maximum up in the same way.
    picker->setMaximumDate(day(2026, 7, 1, 10));
    EXPECT_EQ(text(picker->minimumDate()), "2026-07-01 00:00");
    EXPECT_EQ(text(picker->maximumDate()), "2026-07-01 00:00");
    picker->setMinimumDate(day(2026, 9, 1));
    EXPECT_EQ(text(picker->maximumDate()), "2026-09-01 00:00");
    EXPECT_EQ(text(picker->date()), "2026-06-15 00:00");
}

TEST_F(DateChooserTest, TheSheetHoldsThePickerAndDoneReportsTheTurnedDate)
{
    for (kit::Size screen : std::vector<kit::Size> { { 320, 568 }, { 414, 736 } }) {
        SCOPED_TRACE(kit::toString(screen));
        useScreen(screen);
        today(2026, 6, 2);
        auto chooser = std::make_shared<DateChooseView>();
        auto reader = std::make_shared<ChoiceReader>();
        chooser->setDelegate(reader);
        chooser->presentAnimated(true);
        // Lets the sheet finish sliding in before its frames are read.
        advance(0.25);
        EXPECT_EQ(chooser->contentView().frame(), (kit::Rect { 0, screen.height - 260, screen.width, 260 }));
        // The picker keeps its width and is centred: on the 414-point screen it starts at (414 -
        // 320) / 2 = 47. Its 216 points below the top 44 fill the sheet's 260.
        EXPECT_EQ(DateChooseViewTestApi(*chooser).datePicker().frame(), (kit::Rect { (screen.width - 320) / 2, 44, 320, 216 }));
        DateChooseViewTestApi(*chooser).datePicker().turnToRow(1, DatePicker::MonthComponent); // 9 June to April
        EXPECT_EQ(text(*chooser->choosedDate()), "2026-04-09 00:00");
        kit::ViewQuery::tap(chooser->rightButton());
        EXPECT_EQ(reader->chosen, "2026-04-09 00:00");
        advance(0.25);
    }
}

// Months back are one drag of the month wheel away: the date follows once the wheel settles.
TEST_F(DateChooserTest, DraggingTheMonthWheelTurnsTheChosenDate)
{
    today(2026, 6, 2);
    auto chooser = std::make_shared<DateChooseView>();
    chooser->presentAnimated(true);
    advance(0.25);
    auto& picker = DateChooseViewTestApi(*chooser).datePicker();
    ASSERT_EQ(text(*chooser->choosedDate()), "2026-06-09 00:00");
    // The month wheel (the left 40 %) three rows down, from June to March; the rows are 32 high.
    const double x = 0.2 * picker.bounds().width();
    // With the picker 320 by 216 the finger starts at (64, 108), on the selected row of the month
    // wheel.
    const double y = picker.bounds().height() / 2;
    ASSERT_TRUE(kit::ViewQuery::drag(picker, { { x, y }, { x, y + 20 }, { x, y + 3 * 32 } }));
    EXPECT_EQ(text(*chooser->choosedDate()), "2026-03-09 00:00");
    // June is row 3 of a wheel that starts at March. Pulling down by 3 * 32 = 96 points brings
    // earlier rows to the middle and ends on row 0.
    EXPECT_EQ(picker.selectedRowInComponent(DatePicker::MonthComponent), 0);
    advance(0.25);
}

TEST_F(DateChooserTest, ContainsObjectWithCompareStopsAtTheFirstMatch)
{
    std::vector<std::string> languages { "zh-Hans", "en", "en" };
    std::vector<std::string> empty;
    struct Case {
        const std::vector<std::string>* list;
        std::string wanted;
        bool stopAtFirst;
        bool found;
        size_t visited;
    };
    // Null and empty lists visit nothing and find nothing. The search for "en" ends at index 1, so
    // the second "en" is not visited. A stop request on "zh-Hans" ends the search after one visit,
    // before any match.
    for (const auto& c : std::vector<Case> {
             { nullptr, "en", false, false, 0 },
             { &empty, "en", false, false, 0 },
             { &languages, "en", false, true, 2 },
             { &languages, "fr", false, false, 3 },
             { &languages, "en", true, false, 1 },
         }) {
        size_t visited = 0;
        bool found = containsObjectWithCompare(c.list, [&](const std::string& language, size_t index, bool& stop) {
            // Indices must rise from 0 without gaps, in step with the calls.
            EXPECT_EQ(index, visited);
            ++visited;
            stop = c.stopAtFirst;
            return language == c.wanted;
        });
        EXPECT_EQ(found, c.found) << c.wanted;
        EXPECT_EQ(visited, c.visited) << c.wanted;
    }
}

}
}
