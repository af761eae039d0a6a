#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// An app-wide alert of the network manager: no title, a message and one button. Start-up puts the
// UI kit's alert view behind it (NetworkManager::setAlertViewFactory); without it an alert shows
// nothing, and the tests' RecordingAlertView (tests/support) records what would show. Main thread only.
class ServiceAlertView {
public:
    // Called with the alert and the index of the tapped button.
    using ClickHandler = std::function<void(ServiceAlertView&, long buttonIndex)>;
    // Makes an alert with a message, the one button's title and the handler of a tap.
    using Factory = std::function<std::shared_ptr<ServiceAlertView>(std::optional<std::string> message, std::string buttonTitle, ClickHandler)>;

    virtual ~ServiceAlertView() = default;
    virtual std::optional<std::string> message() const = 0;
    virtual void setMessage(std::optional<std::string>) = 0;
    virtual void show() = 0;
};
