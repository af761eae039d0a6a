#pragma once

#include "service/ServiceAlertView.h"

#include <memory>

namespace kit {
class AlertView;
}

// The network manager's app-wide alerts shown with the UI kit's alert view: the message and the one
// button, over the key window; a tap reaches the manager's handler. Start-up installs factory().
// Main thread.
class KitServiceAlertView final : public ServiceAlertView, public std::enable_shared_from_this<KitServiceAlertView> {
public:
    static ServiceAlertView::Factory factory();

    KitServiceAlertView(std::optional<std::string> message, std::string buttonTitle, ClickHandler);

    std::optional<std::string> message() const override { return m_message; }
    void setMessage(std::optional<std::string> message) override { m_message = std::move(message); }
    // Shows the kit alert with the message of now; an alert still shown is not shown twice.
    void show() override;

private:
    class Delegate;

    std::optional<std::string> m_message;
    std::string m_buttonTitle;
    ClickHandler m_clicked;
    std::shared_ptr<Delegate> m_delegate;
    std::shared_ptr<kit::AlertView> m_alertView;
};
