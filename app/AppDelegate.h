#pragma once

#include "kit/ui/Application.h"

#include <functional>
#include <memory>
#include <string>

class MasterViewController;

namespace kit {
class Window;
}

// The one object the application tells of its lifecycle. At launch it writes the first-run
// defaults (the three goal-alert switches on and the match order by time, once), restores the
// stored session (or, on the first launch after an installation, deletes the one an earlier
// installation left: a launch whose settings file is missing, not one whose settings could not be
// used or cannot keep the marker of that launch), starts the outside services with the keys of OutsideServiceSettings and
// registers for remote notifications (with the "category1" actions from system version 8.0),
// builds the window with the root screen inside a navigation controller, hands the root screen to
// the shared login screen and creates the push-notification manager (after the window is key: its
// banner takes the window's bounds). Each time the app becomes active the badge is reset and the
// session renewed; a device token and every push reset the badge too. Main thread.
//
// The start-up steps are virtual so a test can record their order and what each leaves behind.
class AppDelegate : public kit::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr const char* StoredConfigValuesKey = "StoredConfigValues";
    static constexpr const char* StoreUserNameAndPasswordKey = "StoreUserNameAndPassword";

    // `wireServices` runs once during the launch, right after the first-run defaults are written
    // and before anything reads the settings or the session (the settings object reads the
    // defaults when it is first made): the host installs the alert factory and the screen openers
    // there.
    explicit AppDelegate(std::function<void()> wireServices = {});

    const std::shared_ptr<kit::Window>& window() const { return m_window; }
    const std::shared_ptr<MasterViewController>& rootViewController() const { return m_rootViewController; }

    // The start-up sequence; always true.
    bool didFinishLaunchingWithOptions(kit::Application&, const kit::Json& launchOptions) override;
    // resetPushNotificationBadge, then the session's renewal.
    void applicationDidBecomeActive(kit::Application&) override;
    // The sharing kit's answer for an address opened by another app.
    bool handleOpenURL(kit::Application&, const std::string& url) override;
    bool openURL(kit::Application&, const std::string& url, const std::string& sourceApplication, const kit::Json& annotation) override;
    // The token as hexadecimal text to the network manager, the raw bytes to the push client, then
    // resetPushNotificationBadge.
    void didRegisterForRemoteNotificationsWithDeviceToken(kit::Application&, const kit::Bytes& token) override;
    // The push-notification manager acts on it (only while active), then resetPushNotificationBadge.
    void didReceiveRemoteNotification(kit::Application&, const kit::Json& payload) override;

    // Badge 0, and when a device token is known the server is told to clear its badge (the answer
    // and any failure are ignored).
    void resetPushNotificationBadge();

    // The token's bytes in order, two lower-case hexadecimal digits a byte, no separators.
    static std::string deviceTokenString(const kit::Bytes& token);

protected:
    // The steps of the start-up sequence, in the order they run.
    virtual void writeFirstRunDefaults();
    virtual void restoreSession();
    virtual void startOutsideServices(const kit::Json& launchOptions);
    virtual void buildWindow();
    virtual void connectLoginScreen();
    virtual void createPushNotificationManager();

private:
    friend class AppDelegateTestApi;

    // Compares dotted version texts numerically, component by component (missing ones count as 0):
    // negative, 0 or positive.
    static int compareVersions(const std::string& a, const std::string& b);
    void registerForRemoteNotifications();

    std::function<void()> m_wireServices;
    std::shared_ptr<kit::Window> m_window;
    std::shared_ptr<MasterViewController> m_rootViewController;
};
