#pragma once

#include "kit/base/Date.h"
#include "kit/ui/PickerView.h"

#include <memory>
#include <optional>
#include <string>

class DatePicker;

// Told of every new date of a DatePicker; optional.
class DatePickerDelegate {
public:
    virtual ~DatePickerDelegate() = default;
    // At the end of every setDate, whether a wheel was turned or code set the date.
    virtual void dateOfPickerDidChanged(DatePicker&) { }
};

// A three-wheel picker of month (0), day (1) and year (2) that never offers a day outside
// [minimumDate, maximumDate]. The rows of every wheel are computed from the current date, so they
// change whenever it does. Month names are English whatever the app's language (every other date
// the app shows speaks it): they come from a formatter with an explicit "en" locale. Dates are read
// in the current calendar's time zone.
// The date delegate is held weakly. Main thread.
class DatePicker : public kit::PickerView {
public:
    enum Component : long {
        MonthComponent = 0,
        DayComponent = 1,
        YearComponent = 2,
    };

    DatePicker();
    explicit DatePicker(const kit::Rect& frame);
    ~DatePicker() override;

    std::shared_ptr<DatePickerDelegate> dateDelegate() const { return m_dateDelegate.lock(); }
    void setDateDelegate(std::weak_ptr<DatePickerDelegate> delegate) { m_dateDelegate = std::move(delegate); }

    kit::Date minimumDate() const { return m_minimumDate; }
    kit::Date maximumDate() const { return m_maximumDate; }
    kit::Date date() const { return m_date; }
    // Stores 00:00 of the day (raising the maximum to it when that is earlier) and reloads the
    // wheels; neither moves the date nor reselects rows.
    void setMinimumDate(kit::Date);
    // Stores 00:00 of the day (lowering the minimum to it when that is later) and reloads.
    void setMaximumDate(kit::Date);
    // Clamps into the range, keeps the time of day, reloads, selects the rows and tells the delegate.
    void setDate(kit::Date);

    // The wheels' questions and the user's turn of a wheel.
    long numberOfComponentsInPickerView() const { return 3; }
    long numberOfRowsInComponent(long component) const;
    double widthForComponent(long component) const;
    std::optional<std::string> titleForRow(long row, long component) const;
    // Builds the date of the turned wheel; a change of month or of year brings the day within the
    // new month's length (31 March to April gives 30 April, 29 February to a common year gives 28).
    void didSelectRow(long row, long component);

private:
    class Source;
    void build();
    bool dateInMinimumYear() const;
    bool dateInMinimumMonth() const;
    bool dateInMaximumYear() const;
    bool dateInMaximumMonth() const;

    std::weak_ptr<DatePickerDelegate> m_dateDelegate;
    kit::Date m_minimumDate;
    kit::Date m_maximumDate;
    kit::Date m_date;
    // The picker's data source and delegate, owned here so the picker's weak references to it
    // live exactly as long as the picker.
    std::shared_ptr<Source> m_source;
};
