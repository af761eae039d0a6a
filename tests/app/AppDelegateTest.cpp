/*
 * Runs the app delegate through whole launches against a scripted server and checks the order of
 * the start-up steps, what happens to a stored session, and how the delegate passes on tokens,
 * notifications and opened addresses. RecordingAppDelegate runs the real steps and logs what is
 * visible after each; the fixture installs it as the application's delegate, and launch starts it.
 * The settings, the keychain and the managers are shared objects, so tests with several cases
 * rebuild the fixture for each case and prepare stored state before they launch.
 */
#include "app/AppDelegate.h"
#include "app/KitServiceAlertView.h"
#include "app/MasterView.h"
#include "app/MasterViewController.h"
#include "app/OutsideServiceSettings.h"
#include "kit/base/Resources.h"
#include "kit/net/HttpClient.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PushClient.h"
#include "kit/services/SharingKit.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/KXConfigManager.h"
#include "service/KeyChainHelper.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/app/AppDelegateTestApi.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "tests/ui/alerts/PushNotificationManagerTestApi.h"
#include "ui/VerticalButton.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/alerts/TopNoticeView.h"
#include "ui/alerts/TopNotification.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

using kit::ScriptedTransport;

// Writes each start-up step into a log with what the app looks like right after it.
class RecordingAppDelegate : public AppDelegate {
public:
    // The function given to the base class captures this before steps has been constructed, so it
    // must not be called until the constructor is done. It notes whether the first-run defaults
    // were already written when the wiring was made.
    RecordingAppDelegate()
        : AppDelegate([this] {
            bool written = kit::UserDefaults::standard().boolForKey(StoredConfigValuesKey);
            steps.push_back(std::string("wiring") + (written ? " after defaults" : ""));
        })
    {
    }

    std::vector<std::string> steps;

protected:
    // On a first run the log says "defaults stored" without "marker", although the marker is set
    // once the launch is over. It is therefore written after this step, and restoreSession can
    // still tell a new installation from an old one.
    void writeFirstRunDefaults() override
    {
        AppDelegate::writeFirstRunDefaults();
        auto& defaults = kit::UserDefaults::standard();
        steps.push_back(std::string("defaults") + (defaults.boolForKey(StoredConfigValuesKey) ? " stored" : "") + (defaults.hasKey(StoreUserNameAndPasswordKey) ? " marker" : ""));
    }
    // Logs the session in memory and the one in the keychain separately, as either could be
    // dropped without the other. The word "push" would appear if the push client were already
    // running; no expected list has it here, which fixes the order of the two steps.
    void restoreSession() override
    {
        AppDelegate::restoreSession();
        bool stored = KeyChainHelper::load(KeyChainHelper::SessionKey).has_value();
        steps.push_back(std::string("session") + (NetworkManager::manager().session() ? " current" : " none") + (stored ? " kept" : " deleted") + (kit::PushClient::shared().isStarted() ? " push" : ""));
    }
    // No expected list has "window" in this step: the outside services have to start before the
    // window is built.
    void startOutsideServices(const kit::Json& options) override
    {
        AppDelegate::startOutsideServices(options);
        steps.push_back(std::string("services") + (kit::PushClient::shared().isStarted() ? " push" : "") + (kit::AnalyticsReporter::shared().isStarted() ? " analytics" : "") + (window() ? " window" : ""));
    }
    void buildWindow() override
    {
        // The key window from before the step is kept for comparison, so that one left by
        // something else is not taken for the delegate's own.
        auto before = kit::Window::keyWindow();
        AppDelegate::buildWindow();
        bool key = kit::Window::keyWindow() == window() && window() != before;
        steps.push_back(std::string("window") + (key ? " key" : "") + (rootViewController()->isViewLoaded() ? " root loaded" : ""));
    }
    void connectLoginScreen() override
    {
        AppDelegate::connectLoginScreen();
        steps.push_back("login");
    }
    void createPushNotificationManager() override
    {
        AppDelegate::createPushNotificationManager();
        // The banner takes its size from the window, so this also shows that the window was there
        // when the manager was made.
        bool bannerFitsWindow = PushNotificationManager::sharedInstance().topNoticeView().frame() == window()->bounds();
        steps.push_back(std::string("push manager") + (bannerFitsWindow ? " banner fits" : ""));
    }
};

class AppDelegateTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PushNotificationManager::setSharedInstance(nullptr);
        // Any request a test does not script gets a plain success, so a launch can make its calls
        // without setting off error handling.
        transport->setDefaultAnswer(ScriptedTransport::Answer::json(R"({"result":"ok"})"));
        delegate = std::make_shared<RecordingAppDelegate>();
        kit::Application::sharedApplication().setDelegate(delegate);
    }
    void TearDown() override
    {
        kit::Application::sharedApplication().setDelegate(nullptr);
        // The window is null when nothing was launched, as in the tests that call TearDown at the
        // start of their first case.
        if (delegate->window())
            delegate->window()->setRootViewController(nullptr);
        delegate.reset();
        PushNotificationManager::setSharedInstance(nullptr);
        ScreenTest::TearDown();
    }

    // A session in the keychain, as an earlier run (or installation) left it.
    void storeSession()
    {
        // Setting the session on the manager also writes it to the keychain, which is the part the
        // tests need; the assertion at the end of this function checks that it did.
        NetworkManager::manager().setSession(makeSession("2001",
            { { "/username", R"("zhangwei")" }, { "/email", R"("zhangwei@mail.example")" }, { "/mobile", "undefined" }, { "/coin", "undefined" }, { "/access", R"({"token":"T0","secret":"S0","expires":1800000000})" } }));
        // Drops the manager that has the session in memory, as the end of a process would. Only
        // the keychain copy is left, so a session that is current after the launch must have been
        // loaded from there. The new manager needs the test's monitor again.
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(monitor);
        ASSERT_TRUE(KeyChainHelper::load(KeyChainHelper::SessionKey).has_value());
    }
    void launch()
    {
        kit::Application::sharedApplication().launch(kit::Json::object());
        runPending();
    }
    std::shared_ptr<RecordingAppDelegate> delegate;
};

// The install marker alone decides whether a stored session survives: the last case has stored
// settings and a session but no marker, and its session is deleted as on a first run.
TEST_F(AppDelegateTest, TheStartUpSequence)
{
    struct Case {
        const char* name;
        bool storedConfig, installMarker, storedSession;
        std::vector<std::string> steps;
        // Both numbers are totals since the launch, so 1 and 2 mean one renewal at once and one
        // more after half a second.
        size_t renewalsAtOnce, renewalsAfterHalfASecond;
    } cases[] = {
        { "first run", false, false, true,
            { "defaults stored", "wiring after defaults", "session none deleted", "services push analytics", "window key root loaded", "login", "push manager banner fits" }, 0, 0 },
        { "later run with a session", true, true, true,
            { "defaults stored marker", "wiring after defaults", "session current kept", "services push analytics", "window key root loaded", "login", "push manager banner fits" }, 1, 2 },
        { "later run without a session", true, true, false,
            { "defaults stored marker", "wiring after defaults", "session none deleted", "services push analytics", "window key root loaded", "login", "push manager banner fits" }, 0, 0 },
        { "settings kept, installation new", true, false, true,
            { "defaults stored", "wiring after defaults", "session none deleted", "services push analytics", "window key root loaded", "login", "push manager banner fits" }, 0, 0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so each pass first takes that fixture down
        // and builds a new one; the framework's own TearDown then ends the last pass.
        TearDown();
        SetUp();
        auto& stored = kit::UserDefaults::standard();
        if (c.storedConfig) {
            // This key marks the first-run values as written already, so the launch must leave the
            // two settings stored below as they are.
            stored.setBool(AppDelegate::StoredConfigValuesKey, true);
            // The user turned the goal sound off on an earlier run.
            stored.setBool(KXConfigManager::PlaySoundForGoalKey, false);
            stored.setInteger(KXConfigManager::RaceSortByKey, 2);
        }
        if (c.installMarker)
            stored.setBool(AppDelegate::StoreUserNameAndPasswordKey, true);
        if (c.storedSession)
            storeSession();
        // As in a fresh process: the settings object is made during the launch.
        kit::TestHooks::resetConfigManager();

        launch();
        // Compares the whole list, so a step that is missing, repeated or out of order fails as
        // well as one with the wrong state.
        EXPECT_EQ(delegate->steps, c.steps);
        EXPECT_TRUE(stored.boolForKey(AppDelegate::StoreUserNameAndPasswordKey));
        EXPECT_TRUE(stored.boolForKey(AppDelegate::StoredConfigValuesKey));
        // First-run values turn the sound on, so a case without stored settings expects true; the
        // others stored false and must still find false.
        EXPECT_EQ(stored.boolForKey(KXConfigManager::PlaySoundForGoalKey), !c.storedConfig) << "a changed setting survives";
        // Checks the vibration setting only where the launch wrote the first-run values; the other
        // cases never store this key.
        EXPECT_TRUE(stored.boolForKey(KXConfigManager::PlayVibrateForGoalKey) || c.storedConfig);
        EXPECT_EQ(stored.integerForKey(KXConfigManager::RaceSortByKey), c.storedConfig ? 2 : 1);
        auto& config = KXConfigManager::sharedInstance();
        EXPECT_EQ(config.playSoundForGoal(), !c.storedConfig) << "the settings object reads the first-run values";
        // The number stored and the order read from it belong together: the first-run value 1
        // gives ByTime, the stored 2 gives ByLeague.
        EXPECT_EQ(config.raceSortBy(), c.storedConfig ? RaceSortOrder::ByLeague : RaceSortOrder::ByTime);
        settle();
        EXPECT_EQ(callsTo("/user?"), c.renewalsAtOnce) << "becoming active renews";
        advance(0.5);
        settle();
        EXPECT_EQ(callsTo("/user?"), c.renewalsAfterHalfASecond) << "and so does the load, 0.5 s later";
        EXPECT_EQ(callsTo("clear_badge"), 0u) << "no device token yet";
    }
}

// Settings that were there but could not be used, or that cannot keep the marker of this launch,
// tell nothing of a new installation: the stored session is kept and loaded. Only a settings file
// that is truly missing, in a folder that keeps it, is a first launch, which deletes it.
TEST_F(AppDelegateTest, OnlyMissingSettingsAreANewInstallation)
{
    enum class Settings { Missing,
        Damaged,
        Folder,
        Fifo,
        MarkerNotKept };
    struct Case {
        const char* name;
        Settings settings;
        const char* session;
    } cases[] = {
        { "a true first launch", Settings::Missing, "session none deleted" },
        { "a damaged file", Settings::Damaged, "session current kept" },
        { "a folder in its place", Settings::Folder, "session current kept" },
        { "a FIFO in its place", Settings::Fifo, "session current kept" },
        { "no folder to keep the marker in", Settings::MarkerNotKept, "session current kept" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto file = kit::AppDirectories::config() / "defaults.json";
        std::filesystem::create_directories(file.parent_path());
        switch (c.settings) {
        case Settings::Missing:
            break;
        case Settings::Damaged:
            // The text breaks off inside the second key. It is not valid JSON, so even the setting
            // that can be made out at its start cannot be read by a parser.
            ASSERT_TRUE(kit::writeFileAtomically(file, kit::toBytes(R"({"StoredConfigValues": true, "StoreUserNameAndPass)")).ok());
            break;
        case Settings::Folder:
            // The folder inside keeps this one from being empty, so it cannot simply be removed to
            // make room for a settings file.
            std::filesystem::create_directories(file / "inside");
            break;
        case Settings::Fifo:
            // Opening a FIFO for reading normally waits until somebody writes to it. Nobody does
            // here, so a plain open of the settings would hang the test.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Settings::MarkerNotKept:
            // A folder that cannot be made, whoever runs the test.
            file = "/proc/self/kaxolin-settings/defaults.json";
            break;
        }
        // What the launch writes to stderr about the unusable settings is caught and dropped, to
        // keep it out of the test's output.
        testing::internal::CaptureStderr();
        // The settings object is made only after the path is in the state of this case, and before
        // the launch that reads it.
        kit::UserDefaults::setStandard(kit::UserDefaults::atPath(file));
        storeSession();
        kit::TestHooks::resetConfigManager();
        launch();
        testing::internal::GetCapturedStderr();
        // Stops here if steps are missing, since the next check reads the third one by its index.
        ASSERT_EQ(delegate->steps.size(), 7u);
        // The third step is the session, after the defaults and the wiring.
        EXPECT_EQ(delegate->steps[2], c.session);
        // Also holds where no file can be written: the marker is then set in the settings object
        // for this run.
        EXPECT_TRUE(kit::UserDefaults::standard().boolForKey(AppDelegate::StoreUserNameAndPasswordKey));
    }
}

TEST_F(AppDelegateTest, TheWindowShowsTheRootScreenInANavigationController)
{
    launch();
    auto appWindow = delegate->window();
    ASSERT_TRUE(appWindow);
    EXPECT_EQ(appWindow->bounds(), kit::Screen::mainScreen().bounds());
    auto* navigation = dynamic_cast<kit::NavigationController*>(appWindow->rootViewController().get());
    ASSERT_TRUE(navigation);
    // The root screen has to be on top of the navigation stack, not merely somewhere in it.
    EXPECT_EQ(navigation->topViewController(), delegate->rootViewController().get());
    EXPECT_TRUE(delegate->rootViewController()->masterView().races().isSelected());
}

TEST_F(AppDelegateTest, OutsideServicesGetTheirSettings)
{
    // Categories are expected from 8.0 on. The case 10.3 matters because as text it sorts before
    // 8.0, so comparing versions as strings would leave them out.
    struct Case {
        const char* version;
        bool categories;
    } cases[] = { { "7.1", false }, { "8.0", true }, { "8.4", true }, { "10.3", true } };
    auto settings = OutsideServiceSettings::current();
    // With an empty key, the comparisons below could pass although nothing had been handed over.
    ASSERT_FALSE(settings.appKey.empty());
    for (auto& c : cases) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        // Set before the launch, because the delegate registers for push while it starts.
        kit::Device::currentDevice().setSystemVersion(c.version);
        launch();
        auto& push = kit::PushClient::shared();
        EXPECT_EQ(push.appKey(), settings.appKey);
        EXPECT_EQ(push.registeredTypes(), 7u);
        auto registered = push.registeredSettings();
        // Asserted in both directions: older systems must get no settings object at all, and the
        // block below reads it only when it exists.
        ASSERT_EQ(registered.has_value(), c.categories);
        if (c.categories) {
            auto& categories = registered->categories;
            ASSERT_EQ(categories.size(), 1u);
            EXPECT_EQ(categories[0].identifier, "category1");
            ASSERT_EQ(categories[0].actions.size(), 2u);
            auto& accept = categories[0].actions[0];
            auto& reject = categories[0].actions[1];
            EXPECT_EQ(accept.identifier, "action1_identifier");
            EXPECT_EQ(accept.title, "Accept");
            EXPECT_TRUE(accept.activatesInForeground);
            EXPECT_EQ(reject.identifier, "action2_identifier");
            EXPECT_EQ(reject.title, "Reject");
            EXPECT_FALSE(reject.activatesInForeground);
            EXPECT_TRUE(reject.authenticationRequired);
            EXPECT_TRUE(reject.destructive);
        }
        auto& analytics = kit::AnalyticsReporter::shared();
        EXPECT_EQ(analytics.appKey(), settings.appKey);
        EXPECT_EQ(analytics.reportPolicy(), 6);
        EXPECT_EQ(analytics.appVersion(), settings.appVersion);
        auto& sharing = kit::SharingKit::shared();
        EXPECT_EQ(sharing.appKey(), settings.appKey);
        EXPECT_EQ(sharing.hiddenTargets(), (std::vector<std::string> { "qq", "qzone", "wxtimeline", "wxtimeline" }));
        EXPECT_EQ(sharing.sinaRedirectURL(), settings.sinaRedirectURL);
        EXPECT_EQ(sharing.qqAppId(), settings.qqAppId);
        EXPECT_EQ(sharing.qqAppKey(), settings.qqAppKey);
        EXPECT_EQ(sharing.qqURL(), settings.webSiteURL);
    }
    // The device is shared, and the last case left it at 10.3; later tests would otherwise run
    // with that version.
    kit::TestHooks::resetDevice();
}

TEST_F(AppDelegateTest, TheDeviceTokenIsHexOfItsBytesAndClearsTheBadge)
{
    launch();
    auto& app = kit::Application::sharedApplication();
    app.setApplicationIconBadgeNumber(3);
    // Going inactive and active again resets the badge on the device even without a token; only
    // the request to the server needs one.
    app.resignActive();
    app.becomeActive();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    settle();
    EXPECT_EQ(callsTo("clear_badge"), 0u) << "no token, no request";

    // Bytes whose printed description would carry brackets and blanks ("<0a00ff20 3c3e>").
    kit::Bytes token { 0x0a, 0x00, 0xff, 0x20, 0x3c, 0x3e, 0x7f, 0x80 };
    // Raised again so that the zero below can only come from the token's arrival and not from the
    // earlier activation.
    app.setApplicationIconBadgeNumber(2);
    app.deliverDeviceToken(token);
    EXPECT_EQ(NetworkManager::manager().deviceToken(), "0a00ff203c3e7f80");
    EXPECT_EQ(kit::PushClient::shared().deviceToken(), token);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    settle();
    // One request so far, made when the token arrived. The counts below go on from here: 2 after
    // the return from the background, 3 after the next activation.
    ASSERT_EQ(callsTo("clear_badge"), 1u);
    EXPECT_EQ(transport->lastCall().header("X-DEVICE-ID"), "0a00ff203c3e7f80");

    // Every time the app becomes active, even when the server failed the last time.
    transport->on("clear_badge", ScriptedTransport::Answer::failure(kit::URLError::NotConnectedToInternet));
    app.enterBackground();
    app.enterForeground();
    settle();
    EXPECT_EQ(callsTo("clear_badge"), 2u);
    app.resignActive();
    app.becomeActive();
    settle();
    EXPECT_EQ(callsTo("clear_badge"), 3u);
    // Both failed requests must stay silent, as the user did not ask for them.
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
}

TEST_F(AppDelegateTest, PushNotificationsGoToTheManagerAndResetTheBadge)
{
    launch();
    auto& app = kit::Application::sharedApplication();
    kit::Json kickOff { { "aps", { { "alert", "kick-off" } } }, { "push_type", "race_begin" } };
    app.setApplicationIconBadgeNumber(1);
    app.deliverRemoteNotification(kickOff);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    auto& manager = PushNotificationManager::sharedInstance();
    // Asserted first because the next line dereferences it.
    ASSERT_TRUE(PushNotificationManagerTestApi(manager).currentNotification());
    EXPECT_EQ(PushNotificationManagerTestApi(manager).currentNotification()->infoString(), "kick-off");
    EXPECT_TRUE(manager.topNoticeView().isPresented());
    EXPECT_EQ(manager.topNoticeView().superview(), delegate->window().get());
    // Lets the first banner run out. If it were still up, the check further down for no current
    // notification would tell nothing about the second delivery.
    advance(7.0);

    // In the background the manager must not get the notification, though the badge is still reset
    // and the push client still receives the payload.
    app.enterBackground();
    app.setApplicationIconBadgeNumber(1);
    app.deliverRemoteNotification(kickOff);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(PushNotificationManagerTestApi(manager).currentNotification()) << "only the push client has it";
    // Counts both deliveries, the one in the foreground and the one in the background.
    EXPECT_EQ(kit::PushClient::shared().handledPayloads().size(), 2u);
}

TEST_F(AppDelegateTest, OpenedAddressesGoToTheSharingKit)
{
    launch();
    auto& app = kit::Application::sharedApplication();
    // The result is false because the sharing kit does not know the address, yet the kit must have
    // been asked: the next line finds the address in its list.
    EXPECT_FALSE(app.deliverOpenURL("unknown://nothing", "com.example"));
    EXPECT_EQ(kit::SharingKit::shared().handledURLs(), (std::vector<std::string> { "unknown://nothing" }));
}

// Parts are compared as numbers, so 10.3 is above 8.0. A missing part counts as zero, which makes
// 8 equal to 8.0, while 8.0.1 is above it.
TEST_F(AppDelegateTest, VersionsCompareByComponent)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = { { "7.1", "8.0", -1 }, { "8.0", "8.0", 0 }, { "8", "8.0", 0 }, { "8.4", "8.0", 1 }, { "10.3", "8.0", 1 }, { "8.0.1", "8.0", 1 } };
    for (auto& c : cases)
        EXPECT_EQ(AppDelegateTestApi::compareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST_F(AppDelegateTest, TheServiceAlertsShowAsKitAlerts)
{
    // Starts at -1 because the only button has index 0; a start at 0 would hide a handler that
    // never ran.
    long tapped = -1;
    auto alert = KitServiceAlertView::factory()("the service is being updated", "OK", [&](ServiceAlertView&, long index) { tapped = index; });
    alert->show();
    // The second call must not put up another alert while the first is showing.
    alert->show();
    auto visible = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(visible.size(), 1u) << "shown once";
    EXPECT_EQ(visible[0]->message(), "the service is being updated");
    visible[0]->tapButtonAtIndex(0);
    // Lets work queued by the tap finish before the handler's result and the closed alert are
    // checked.
    runPending();
    EXPECT_EQ(tapped, 0);
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
}

}
