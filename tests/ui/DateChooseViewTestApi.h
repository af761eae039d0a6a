#pragma once

#include "ui/DateChooseView.h"
#include "ui/DatePicker.h"

// What the tests reach of the date chooser: its picker.
class DateChooseViewTestApi {
public:
    explicit DateChooseViewTestApi(const DateChooseView& view)
        : m_view(view)
    {
    }

    DatePicker& datePicker() const { return m_view.datePicker(); }

private:
    const DateChooseView& m_view;
};
