/*
 * Drives the shared application, screen, device and keyboard as a platform would, and checks what
 * the app's code gets to see. Events reach it in two ways: as calls to a delegate, which a
 * recording one writes to a log, and as notices through the default notification center. The
 * shared objects outlive each test, while the observers write to variables local to the test, so
 * the tests that add observers remove them before they end.
 */
#include "kit/ui/Application.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Device.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"
#include "tests/support/UITest.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Application;

namespace {

// Writes one line for each call it gets, so a test can compare a whole sequence at once, including
// calls that should not have come.
class RecordingDelegate : public kit::ApplicationDelegate {
public:
    std::vector<std::string> log;
    bool didFinishLaunchingWithOptions(Application&, const kit::Json&) override
    {
        log.push_back("launch");
        return true;
    }
    void applicationDidBecomeActive(Application&) override { log.push_back("active"); }
    void applicationWillResignActive(Application&) override { log.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { log.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { log.push_back("foreground"); }
    // Accepts only addresses that begin with "tencent". The test expects this answer back as the
    // result of deliverOpenURL.
    bool handleOpenURL(Application&, const std::string& url) override
    {
        log.push_back("open " + url);
        return url.starts_with("tencent");
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const kit::Bytes& token) override { log.push_back("token " + std::to_string(token.size())); }
    // A payload without "push_type" logs "push " with nothing after it. The lookup works on a JSON
    // object only and throws for other kinds.
    void didReceiveRemoteNotification(Application&, const kit::Json& payload) override { log.push_back("push " + payload.value("push_type", "")); }
};

class ApplicationTest : public testsupport::UITest { };

TEST_F(ApplicationTest, LifecycleTellsTheDelegateThenPostsNotices)
{
    auto& app = Application::sharedApplication();
    // The test keeps its own pointer so that it can read the log after handing the delegate over.
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);
    std::vector<std::string> notices;
    // The three observers share the owner this, so the one removeObserver(this) at the end takes
    // them all away. They hold a reference to notices and must be gone before it is.
    for (const char* name : { kit::ApplicationDidBecomeActiveNotification, kit::ApplicationDidEnterBackgroundNotification, kit::ApplicationWillEnterForegroundNotification })
        kit::NotificationCenter::defaultCenter().addObserverForOwner(this, name, &app, [&](const kit::Notification& n) { notices.push_back(n.name); });

    app.launch(kit::Json::object());
    EXPECT_EQ(app.applicationState(), kit::ApplicationState::Active);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), kit::ApplicationState::Background);
    app.enterBackground(); // already there: nothing
    app.enterForeground();
    // One call can make two steps: launch gives "launch" and "active", enterBackground gives
    // "resign" and "background", and enterForeground gives "foreground" and "active". The repeated
    // enterBackground adds nothing, which leaves six entries.
    EXPECT_EQ(delegate->log, (std::vector<std::string> { "launch", "active", "resign", "background", "foreground", "active" }));
    // Four notices against six delegate calls, because no observer was added for launching or for
    // resigning.
    EXPECT_EQ(notices, (std::vector<std::string> { kit::ApplicationDidBecomeActiveNotification, kit::ApplicationDidEnterBackgroundNotification, kit::ApplicationWillEnterForegroundNotification, kit::ApplicationDidBecomeActiveNotification }));

    // Emptied so that the next comparison covers the deliveries alone.
    delegate->log.clear();
    // The delegate logs the length of the token and not its bytes, hence "token 32".
    app.deliverDeviceToken(kit::Bytes(32, 0xab));
    app.deliverRemoteNotification({ { "push_type", "goal" } });
    EXPECT_TRUE(app.deliverOpenURL("tencent123://share"));
    EXPECT_EQ(delegate->log, (std::vector<std::string> { "token 32", "push goal", "open tencent123://share" }));
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ApplicationTest, BadgeIdleTimerStatusBarAndOpenedAddressesAreRecorded)
{
    auto& app = Application::sharedApplication();
    app.setApplicationIconBadgeNumber(3);
    app.setIdleTimerDisabled(true);
    app.registerForRemoteNotifications();
    // The address is kept in a list that the test reads back below, which is how a test can see
    // what the app tried to open.
    EXPECT_TRUE(app.openURL("itms-apps://itunes.apple.com/app/id1"));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    EXPECT_EQ(app.remoteNotificationRegistrationCount(), 1);
    EXPECT_EQ(app.openedURLs(), std::vector<std::string> { "itms-apps://itunes.apple.com/app/id1" });
    EXPECT_EQ(app.statusBarFrame(), kit::Rect(0, 0, 320, 20));
    app.setStatusBarHidden(true, kit::StatusBarAnimation::Fade);
    // A hidden status bar has an empty frame, so layout that subtracts its height gets 0 instead
    // of 20.
    EXPECT_EQ(app.statusBarFrame(), kit::Rect());
    EXPECT_EQ(app.keyWindow(), window);
}

TEST_F(ApplicationTest, ScreenSizesAreTheFourPhones)
{
    auto& screen = kit::Screen::mainScreen();
    EXPECT_EQ(screen.bounds(), kit::Rect(0, 0, 320, 568));
    // A size that is not on the list is refused, and the old bounds stay as they were.
    EXPECT_FALSE(screen.setSize({ 360, 640 }));
    EXPECT_EQ(screen.bounds(), kit::Rect(0, 0, 320, 568));
    // The fixture's helper changes the screen and the window together; the window's bounds are
    // checked for that reason.
    useScreen({ 414, 736 });
    EXPECT_EQ(screen.scale(), 3);
    EXPECT_EQ(window->bounds(), kit::Rect(0, 0, 414, 736));
}

TEST_F(ApplicationTest, KeyboardAndOrientationNoticesCarryTheirFacts)
{
    std::vector<std::string> seen;
    kit::NotificationCenter::defaultCenter().addObserverForOwner(this, kit::KeyboardWillShowNotification, nullptr, [&](const kit::Notification& n) {
        auto info = kit::Keyboard::info(n);
        // An ASSERT inside a lambda leaves only the lambda. The missing entry in seen then makes
        // the comparison at the end fail as well.
        ASSERT_TRUE(info);
        seen.push_back("show " + kit::toString(info->frameEnd) + " " + kit::formatPoints(info->animationDuration));
    });
    kit::NotificationCenter::defaultCenter().addObserverForOwner(this, kit::KeyboardWillHideNotification, nullptr, [&](const kit::Notification& n) {
        seen.push_back("hide " + kit::toString(kit::Keyboard::info(n)->frameEnd));
    });
    // Without arguments the keyboard has no height and sits at the bottom edge, y 568, so views
    // that move out of its way stay put. The duration is 0.25.
    kit::Keyboard::postShow(); // the desktop's: no room taken
    // A second show without a hide in between posts again, so observers have to cope with a new
    // frame while the keyboard is up.
    kit::Keyboard::postShow({ 0, 316, 320, 252 }, 0.3); // an on-screen keyboard while one is up
    kit::Keyboard::postHide();
    EXPECT_EQ(seen, (std::vector<std::string> { "show {0, 568, 320, 0} 0.25", "show {0, 316, 320, 252} 0.3", "hide {0, 568, 320, 0}" }));

    auto& device = kit::Device::currentDevice();
    int turns = 0;
    kit::NotificationCenter::defaultCenter().addObserverForOwner(this, kit::DeviceOrientationDidChangeNotification, &device, [&](const kit::Notification&) { ++turns; });
    // Of the three turns only the one between begin and end is announced, so the count is 1: the
    // first comes too early and FaceUp too late.
    device.setOrientation(kit::DeviceOrientation::LandscapeLeft); // not generating: no notice
    device.beginGeneratingDeviceOrientationNotifications();
    device.setOrientation(kit::DeviceOrientation::Portrait);
    device.endGeneratingDeviceOrientationNotifications();
    device.setOrientation(kit::DeviceOrientation::FaceUp);
    EXPECT_EQ(turns, 1);
    // The observers above refer to seen and turns, which end with this function, while the
    // notification center lives on.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

}
