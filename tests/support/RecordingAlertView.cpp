/*
 * Showing appends the message held at that moment, an absent one included, to a list, and a tap
 * calls any click handler synchronously.
 */
#include "tests/support/RecordingAlertView.h"

std::shared_ptr<ServiceAlertView> RecordingAlertView::make(std::optional<std::string> message, std::string buttonTitle, ClickHandler clicked)
{
    return std::make_shared<RecordingAlertView>(std::move(message), std::move(buttonTitle), std::move(clicked));
}

void RecordingAlertView::show()
{
    m_shown.push_back(m_message);
}

void RecordingAlertView::tapButton(long index)
{
    if (m_clicked)
        m_clicked(*this, index);
}
