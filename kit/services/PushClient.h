#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Json.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class TestHooks;

enum NotificationType : unsigned {
    NotificationTypeNone = 0,
    NotificationTypeBadge = 1 << 0,
    NotificationTypeSound = 1 << 1,
    NotificationTypeAlert = 1 << 2,
};

// A button of an interactive notification.
struct NotificationAction {
    std::string identifier;
    std::string title;
    bool activatesInForeground = false;
    bool authenticationRequired = false;
    bool destructive = false;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;
};

// What the app asks to be allowed when it registers for notifications.
struct UserNotificationSettings {
    unsigned types = NotificationTypeNone;
    std::vector<NotificationCategory> categories;
};

// The push-notification service's client. This stand-in reaches no service: it records what the
// app asks (its start with the key and launch options, the registration and its settings, the
// device token, the automatic-alert switch, click reports and the payloads handed over).
// Registering asks the application to register for remote notifications, as the real client does;
// the device token and the pushes then come back through the application (Application::deliver…),
// driven by tests or the desktop host. Main thread (queries from any thread).
class PushClient {
public:
    static PushClient& shared();

    void start(std::string appKey, const Json& launchOptions);
    void registerForRemoteNotifications(UserNotificationSettings);
    void registerForRemoteNotificationTypes(unsigned types);
    void registerDeviceToken(const Bytes&);
    // Whether the client shows its own alert for a push that arrives while the app is active.
    void setAutoAlert(bool);
    void sendClickReport(const Json& payload);
    void handleRemoteNotification(const Json& payload);

    bool isStarted() const;
    std::string appKey() const;
    Json launchOptions() const;
    // The settings of the last registration; none before one (or after a registration by types).
    std::optional<UserNotificationSettings> registeredSettings() const;
    // The types of the last registration of either kind.
    unsigned registeredTypes() const;
    std::optional<Bytes> deviceToken() const;
    bool autoAlert() const;
    std::vector<Json> clickReports() const;
    std::vector<Json> handledPayloads() const;

private:
    friend class TestHooks;
    // Forgets everything.
    void reset();

    struct State;
    PushClient();
    ~PushClient();

    mutable std::mutex m_mutex;
    std::unique_ptr<State> m_state;
};

}
