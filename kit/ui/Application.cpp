/*
 * Moves one app object between active, inactive and background, telling the delegate and then the
 * notification centre at each step. The moves build on each other: launching and returning to the
 * foreground end in becomeActive(), and going to the background starts with resignActive(). Guards
 * on the current state keep a repeated activation, resignation or background move silent. The
 * state is set before the delegate is called, so a delegate that reads it sees the new one.
 */
#include "kit/ui/Application.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <nlohmann/json.hpp>

namespace kit {

Application& Application::sharedApplication()
{
    static Application app;
    return app;
}

void Application::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, this);
}

void Application::launch(const Json& launchOptions)
{
    // A fresh or reset app already counts as Active. Without this step becomeActive() would return
    // at its guard and nobody would be told.
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->didFinishLaunchingWithOptions(*this, launchOptions);
    becomeActive();
}

void Application::becomeActive()
{
    if (m_state == ApplicationState::Active)
        return;
    m_state = ApplicationState::Active;
    if (m_delegate)
        m_delegate->applicationDidBecomeActive(*this);
    post(ApplicationDidBecomeActiveNotification);
}

void Application::resignActive()
{
    if (m_state != ApplicationState::Active)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->applicationWillResignActive(*this);
    post(ApplicationWillResignActiveNotification);
}

void Application::enterBackground()
{
    if (m_state == ApplicationState::Background)
        return;
    // Leaves the state Inactive, so Background has to be set after it. An active app reports both
    // steps; an inactive one passes the guard there silently and reports only the second.
    resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->applicationDidEnterBackground(*this);
    post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground()
{
    if (m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->applicationWillEnterForeground(*this);
    post(ApplicationWillEnterForegroundNotification);
    becomeActive();
}

void Application::terminate()
{
    if (m_delegate)
        m_delegate->applicationWillTerminate(*this);
    post(ApplicationWillTerminateNotification);
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation)
{
    m_statusBarHidden = hidden;
}

void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    m_statusBarStyle = style;
}

Rect Application::statusBarFrame() const
{
    if (m_statusBarHidden)
        return {};
    return { 0, 0, Screen::mainScreen().bounds().width(), 20 };
}

bool Application::openURL(const std::string& url)
{
    // Recorded before the opener is asked, so a refused address is listed too. Without an opener
    // the call counts as a success.
    m_openedURLs.push_back(url);
    return m_opener ? m_opener(url) : true;
}

// The deliver operations keep nothing: with no delegate set, the event is dropped.
void Application::deliverDeviceToken(const Bytes& token)
{
    if (m_delegate)
        m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::deliverRemoteNotificationRegistrationError(const Error& error)
{
    if (m_delegate)
        m_delegate->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::deliverRemoteNotification(const Json& payload)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(*this, payload);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication)
{
    if (!m_delegate)
        return false;
    return m_delegate->openURL(*this, url, sourceApplication, Json());
}

std::shared_ptr<Window> Application::keyWindow() const
{
    return Window::keyWindow();
}

// Sets the fields directly, so no delegate call or notification results.
void Application::reset()
{
    m_delegate.reset();
    m_state = ApplicationState::Active;
    m_badge = 0;
    m_idleTimerDisabled = false;
    m_statusBarHidden = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_openedURLs.clear();
    m_opener = nullptr;
    m_remoteRegistrations = 0;
}

}
