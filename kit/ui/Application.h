#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Error.h"
#include "kit/base/Json.h"
#include "kit/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Application;
class TestHooks;
class Window;

inline constexpr const char* ApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* ApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";

enum class ApplicationState {
    Active,
    Inactive,
    Background,
};

enum class StatusBarStyle {
    Default,
    LightContent,
};

enum class StatusBarAnimation {
    None,
    Fade,
    Slide,
};

// What the application tells its delegate. Every operation is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application&, const Json& /*launchOptions*/) { return true; }
    virtual void applicationDidBecomeActive(Application&) { }
    virtual void applicationWillResignActive(Application&) { }
    virtual void applicationDidEnterBackground(Application&) { }
    virtual void applicationWillEnterForeground(Application&) { }
    virtual void applicationWillTerminate(Application&) { }
    virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }
    virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/, const Json& /*annotation*/) { return handleOpenURL(app, url); }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const Bytes&) { }
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const Error&) { }
    virtual void didReceiveRemoteNotification(Application&, const Json& /*payload*/) { }
};

// The running app: its lifecycle state and the notices of changes, the badge, the idle timer, the
// status bar, addresses opened through the system and the registration for remote notifications.
// The device's side (launch, going to the background and back, a push device token, a push
// notification, an address opened by another app) is driven through the deliver… and lifecycle
// operations, by the host or by tests. State changes tell the delegate first and then post the
// notification (object: the application). Main thread.
class Application {
public:
    static Application& sharedApplication();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { m_delegate = std::move(d); }

    // Launches (the delegate's didFinishLaunchingWithOptions) and becomes active.
    void launch(const Json& launchOptions);
    ApplicationState applicationState() const { return m_state; }
    // Active → Inactive (will resign) → Background (did enter background).
    void enterBackground();
    // Background → Inactive (will enter foreground) → Active (did become active).
    void enterForeground();
    // Inactive and back, as when a system alert covers the app.
    void resignActive();
    void becomeActive();
    void terminate();

    long applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(long n) { m_badge = n; }
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool d) { m_idleTimerDisabled = d; }

    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation = StatusBarAnimation::None);
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    // 20 points at the top of the screen, or nothing while hidden.
    Rect statusBarFrame() const;

    // Opens an address through the system: recorded (and handed to the opener, if the host set one).
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    void setURLOpener(std::function<bool(const std::string&)> opener) { m_opener = std::move(opener); }

    // Remote notifications: the requests are recorded; the token or push comes back through
    // deliver….
    void registerForRemoteNotifications() { ++m_remoteRegistrations; }
    int remoteNotificationRegistrationCount() const { return m_remoteRegistrations; }
    void deliverDeviceToken(const Bytes& token);
    void deliverRemoteNotificationRegistrationError(const Error&);
    void deliverRemoteNotification(const Json& payload);
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {});

    std::shared_ptr<Window> keyWindow() const;

private:
    friend class TestHooks;
    // Back to a fresh, active app without a delegate.
    void reset();

    Application() = default;
    void post(const char* name);

    std::shared_ptr<ApplicationDelegate> m_delegate;
    ApplicationState m_state = ApplicationState::Active;
    long m_badge = 0;
    bool m_idleTimerDisabled = false;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    std::vector<std::string> m_openedURLs;
    std::function<bool(const std::string&)> m_opener;
    int m_remoteRegistrations = 0;
};

}
