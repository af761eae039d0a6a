#pragma once

#include "kit/base/Date.h"
#include "ui/PresentChooseView.h"

#include <memory>
#include <optional>

class DatePicker;

// The bottom sheet of the schedule's calendar button: a DatePicker under the head bar, offering
// the days from three calendar months before the day of creation to seven days after it. The
// range is fixed when the chooser is made; choosedDate follows every turn of a wheel and is read
// by the delegate when done is tapped. Main thread.
class DateChooseView : public PresentChooseView {
public:
    DateChooseView();
    explicit DateChooseView(const kit::Rect& frame);
    ~DateChooseView() override;

    const std::optional<kit::Date>& choosedDate() const { return m_choosedDate; }
    // Keeps the date within [minDate, maxDate] (none gives maxDate) and shows it on the picker;
    // the same date again changes nothing.
    void setChoosedDate(std::optional<kit::Date>);
    kit::Date today() const { return m_today; }
    kit::Date maxDate() const { return m_maxDate; }
    kit::Date minDate() const { return m_minDate; }

    // The picker's report: takes its date.
    void dateOfPickerDidChanged(DatePicker&);

private:
    friend class DateChooseViewTestApi;

    DatePicker& datePicker() const { return *m_datePicker; }

    class PickerListener;
    void build();

    std::optional<kit::Date> m_choosedDate;
    kit::Date m_today;
    kit::Date m_maxDate;
    kit::Date m_minDate;
    std::shared_ptr<DatePicker> m_datePicker;
    // The picker's date delegate, owned here so the picker's weak reference to it lives exactly as
    // long as this chooser.
    std::shared_ptr<PickerListener> m_listener;
};
