/*
 * Turns one date and its range into the rows of three wheels, and a turned wheel back into a date.
 * Row counts and titles are computed from m_date and the two bounds at each question, so m_date
 * must change before a reload. didSelectRow builds a new date and hands it to setDate, which
 * clamps it, reloads, selects the rows and tells the delegate. Source only forwards the picker's
 * questions to its DatePicker.
 */
#include "ui/DatePicker.h"

#include "kit/base/Format.h"

namespace {

constexpr double WideColumnShare = 0.4;
constexpr double DayColumnShare = 0.2;
constexpr long InitialRangeYears = 100;
constexpr long MonthsInYear = 12;
constexpr const char* MonthNameLocale = "en";
constexpr const char* MonthNamePattern = "MMMM";

struct Ymd {
    long year = 0;
    long month = 0;
    long day = 0;
};

Ymd ymd(kit::Date date)
{
    auto c = kit::Calendar::current().components(date);
    return { c.year.value_or(0), c.month.value_or(0), c.day.value_or(0) };
}

// Measures from the first of the month, so year and month alone decide the result. If that date
// cannot be made, 31 leaves any day as it is.
int daysInMonth(long year, long month)
{
    auto calendar = kit::Calendar::current();
    auto first = calendar.date({ .year = year, .month = month, .day = 1, .hour = 0, .minute = 0, .second = 0 });
    return first ? calendar.daysInMonth(*first) : 31;
}

}

class DatePicker::Source : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
public:
    explicit Source(DatePicker& owner)
        : m_owner(owner)
    {
    }
    long numberOfComponentsInPickerView(kit::PickerView&) override { return m_owner.numberOfComponentsInPickerView(); }
    long numberOfRowsInComponent(kit::PickerView&, long component) override { return m_owner.numberOfRowsInComponent(component); }
    double widthForComponent(kit::PickerView&, long component) override { return m_owner.widthForComponent(component); }
    std::optional<std::string> titleForRow(kit::PickerView&, long row, long component) override { return m_owner.titleForRow(row, component); }
    void didSelectRow(kit::PickerView&, long row, long component) override { m_owner.didSelectRow(row, component); }

private:
    // A plain reference, so this object must not be used after its DatePicker is gone.
    DatePicker& m_owner;
};

DatePicker::DatePicker()
    : kit::PickerView({ { 0, 0 }, kit::PickerView::DefaultSize })
{
    build();
}

DatePicker::DatePicker(const kit::Rect& frame)
    : kit::PickerView(frame)
{
    build();
}

DatePicker::~DatePicker() = default;

// Both constructors end here. The date and range are set before the source is attached, so the
// first question the picker asks already finds them.
void DatePicker::build()
{
    auto calendar = kit::Calendar::current();
    m_date = calendar.startOfDay(kit::Date::now());
    m_minimumDate = m_date;
    m_maximumDate = calendar.startOfDay(calendar.adding(m_date, { .year = InitialRangeYears }));
    setShowsSelectionIndicator(true);
    m_source = std::make_shared<Source>(*this);
    setDataSource(m_source);
    setDelegate(m_source);
}

bool DatePicker::dateInMinimumYear() const
{
    return ymd(m_date).year == ymd(m_minimumDate).year;
}

// The year counts too: in a range that starts in March 2023, March 2024 is not the minimum month.
bool DatePicker::dateInMinimumMonth() const
{
    auto d = ymd(m_date);
    auto min = ymd(m_minimumDate);
    return d.year == min.year && d.month == min.month;
}

bool DatePicker::dateInMaximumYear() const
{
    return ymd(m_date).year == ymd(m_maximumDate).year;
}

bool DatePicker::dateInMaximumMonth() const
{
    auto d = ymd(m_date);
    auto max = ymd(m_maximumDate);
    return d.year == max.year && d.month == max.month;
}

void DatePicker::setMinimumDate(kit::Date date)
{
    m_minimumDate = kit::Calendar::current().startOfDay(date);
    if (m_maximumDate < m_minimumDate)
        m_maximumDate = m_minimumDate;
    reloadAllComponents();
}

void DatePicker::setMaximumDate(kit::Date date)
{
    m_maximumDate = kit::Calendar::current().startOfDay(date);
    if (m_maximumDate < m_minimumDate)
        m_minimumDate = m_maximumDate;
    reloadAllComponents();
}

void DatePicker::setDate(kit::Date date)
{
    if (date < m_minimumDate)
        date = m_minimumDate;
    // The maximum is 00:00 of its day, so 15:00 on the last day is also later than it and becomes
    // 00:00.
    if (date > m_maximumDate)
        date = m_maximumDate;
    m_date = date;
    // The reload must come before the selection, because the number and meaning of the rows depend
    // on the new date.
    reloadAllComponents();

    auto d = ymd(date);
    auto min = ymd(m_minimumDate);
    // A row is the distance from the first value its wheel offers. With a minimum of 10 March
    // 2024, 12 March 2024 selects year row 0, month row 0 and day row 2, while 5 June 2024 selects
    // month row 3 and day row 4.
    selectRow(d.year - min.year, YearComponent, false);
    selectRow(dateInMinimumYear() ? d.month - min.month : d.month - 1, MonthComponent, false);
    selectRow(dateInMinimumMonth() ? d.day - min.day : d.day - 1, DayComponent, false);
    // Told last, so it reads the new date and finds the rows selected. A delegate that calls
    // setDate from here must stop by itself, as DateChooseView does on an equal date.
    if (auto delegate = m_dateDelegate.lock())
        delegate->dateOfPickerDidChanged(*this);
}

long DatePicker::numberOfRowsInComponent(long component) const
{
    auto min = ymd(m_minimumDate);
    auto max = ymd(m_maximumDate);
    switch (component) {
    case YearComponent:
        return max.year - min.year + 1;
    case MonthComponent:
        // The first row is the minimum's month: a minimum in March leaves 12 + 1 - 3 = 10 rows.
        if (dateInMinimumYear())
            return MonthsInYear + 1 - min.month;
        return dateInMaximumYear() ? max.month : MonthsInYear;
    case DayComponent:
        // A minimum of 10 March leaves 31 - 10 + 1 = 22 rows, the 10th itself included.
        if (dateInMinimumMonth())
            return daysInMonth(min.year, min.month) - min.day + 1;
        if (dateInMaximumMonth())
            return max.day;
        return kit::Calendar::current().daysInMonth(m_date);
    default:
        return 0;
    }
}

double DatePicker::widthForComponent(long component) const
{
    double width = frame().width();
    switch (component) {
    case MonthComponent:
    case YearComponent:
        return WideColumnShare * width;
    case DayComponent:
        return DayColumnShare * width;
    default:
        return 0;
    }
}

// Reverses the row offsets of setDate. This method, setDate and didSelectRow must agree on them,
// or a wheel would show one value and choose another.
std::optional<std::string> DatePicker::titleForRow(long row, long component) const
{
    auto min = ymd(m_minimumDate);
    switch (component) {
    case YearComponent:
        return kit::format("%ld", { min.year + row });
    case MonthComponent: {
        long month = dateInMinimumYear() ? min.month + row : row + 1;
        // Any day of that month names it, in English whatever the app's language; the 15th
        // keeps clear of time-zone edges.
        auto english = kit::Calendar(kit::Calendar::current().timeZone(), MonthNameLocale);
        auto date = english.date({ .year = ymd(m_date).year, .month = month, .day = 15 });
        return date ? english.format(*date, MonthNamePattern) : std::nullopt;
    }
    case DayComponent:
        return kit::format("%ld", { dateInMinimumMonth() ? min.day + row : row + 1 });
    default:
        return std::nullopt;
    }
}

// Replaces one part of m_date and keeps the others, the time of day included. The row is read
// against the old m_date, which the wheels were showing. The result may leave the range: with a
// minimum of 10 March 2024, turning 15 January 2025 back to 2024 gives 15 January 2024, which
// setDate raises to 10 March.
void DatePicker::didSelectRow(long row, long component)
{
    auto calendar = kit::Calendar::current();
    auto c = calendar.components(m_date);
    auto min = ymd(m_minimumDate);
    long year = c.year.value_or(min.year);
    long month = c.month.value_or(1);
    long day = c.day.value_or(1);
    switch (component) {
    case YearComponent:
        year = min.year + row;
        break;
    case DayComponent:
        day = dateInMinimumMonth() ? min.day + row : row + 1;
        break;
    case MonthComponent:
        month = dateInMinimumYear() ? min.month + row : row + 1;
        break;
    default:
        return;
    }
    day = std::min<long>(day, daysInMonth(year, month));
    auto date = calendar.date({ .year = year, .month = month, .day = day, .hour = c.hour, .minute = c.minute, .second = c.second });
    // When the calendar can make no date, m_date stays as it was and the delegate hears nothing.
    if (!date)
        return;
    setDate(*date);
    reloadAllComponents();
}
