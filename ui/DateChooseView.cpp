/*
 * Gives a DatePicker its range and keeps the chosen date in step with it. build sets up the
 * picker, its listener and the range, and then chooses the last day. After that the date travels
 * both ways: setChoosedDate writes it to the picker, and the picker reports back through
 * PickerListener into setChoosedDate. The equality test there ends that loop.
 */
#include "ui/DateChooseView.h"

#include "ui/DatePicker.h"

namespace {

constexpr double WeekSeconds = 604800;
constexpr long MonthsBack = 3;

}

class DateChooseView::PickerListener : public DatePickerDelegate {
public:
    explicit PickerListener(DateChooseView& owner)
        : m_owner(owner)
    {
    }
    void dateOfPickerDidChanged(DatePicker& picker) override { m_owner.dateOfPickerDidChanged(picker); }

private:
    DateChooseView& m_owner;
};

DateChooseView::DateChooseView()
{
    build();
}

DateChooseView::DateChooseView(const kit::Rect& frame)
    : PresentChooseView(frame)
{
    build();
}

DateChooseView::~DateChooseView() = default;

void DateChooseView::build()
{
    m_datePicker = std::make_shared<DatePicker>();
    m_listener = std::make_shared<PickerListener>(*this);
    m_datePicker->setDateDelegate(m_listener);
    setChooseView(m_datePicker);

    auto calendar = kit::Calendar::current();
    m_today = calendar.startOfDay(kit::Date::now());
    m_minDate = calendar.startOfDay(calendar.adding(m_today, { .month = -MonthsBack }));
    m_maxDate = calendar.startOfDay(m_today.addingSeconds(WeekSeconds));
    m_datePicker->setMaximumDate(m_maxDate);
    m_datePicker->setMinimumDate(m_minDate);
    setChoosedDate(m_maxDate);
}

void DateChooseView::setChoosedDate(std::optional<kit::Date> date)
{
    if (date == m_choosedDate)
        return;
    m_choosedDate = date;
    // A missing or out-of-range date calls this method again with a bound, which replaces
    // m_choosedDate, so the dereference below always finds a value.
    if (!date)
        setChoosedDate(m_maxDate);
    else if (*date > m_maxDate)
        setChoosedDate(m_maxDate);
    else if (*date < m_minDate)
        setChoosedDate(m_minDate);
    m_datePicker->setDate(*m_choosedDate);
}

void DateChooseView::dateOfPickerDidChanged(DatePicker& picker)
{
    setChoosedDate(picker.date());
}
