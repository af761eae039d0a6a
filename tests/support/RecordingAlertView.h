#pragma once

#include "service/ServiceAlertView.h"

#include <vector>

// The stand-in alert: keeps its message and button, records each showing, and lets a test tap.
class RecordingAlertView final : public ServiceAlertView {
public:
    static std::shared_ptr<ServiceAlertView> make(std::optional<std::string> message, std::string buttonTitle, ClickHandler);

    std::optional<std::string> message() const override { return m_message; }
    void setMessage(std::optional<std::string> message) override { m_message = std::move(message); }
    void show() override;

    const std::string& buttonTitle() const { return m_buttonTitle; }
    // The message of each showing, in order.
    const std::vector<std::optional<std::string>>& shownMessages() const { return m_shown; }
    // Taps a button as a person would.
    void tapButton(long index);

    RecordingAlertView(std::optional<std::string> message, std::string buttonTitle, ClickHandler clicked)
        : m_message(std::move(message))
        , m_buttonTitle(std::move(buttonTitle))
        , m_clicked(std::move(clicked))
    {
    }

private:
    std::optional<std::string> m_message;
    std::string m_buttonTitle;
    ClickHandler m_clicked;
    std::vector<std::optional<std::string>> m_shown;
};
