// The settings and feedback against the whole stand-in over loopback, with the real libcurl
// transport: every setting the screen writes (the match order, the goal alerts, the half-time
// lines, favourites only, pushes for favourites, which also reaches the stand-in) is there again
// after a restart of the app's objects over the same stored settings, and a feedback text sent
// from the settings reaches the stand-in as typed.
#include "kit/net/HttpClient.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "profile/FeedbackViewController.h"
#include "profile/SettingsViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "standin/Server.h"
#include "standin/core/Accounts.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/TestHooks.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

namespace {

class SettingsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void releaseScreens() override { m_settings.reset(); }

    // The app's service client and settings made afresh over the same stores, as a new run of the
    // app finds them `later` seconds of the stand-in's clock on: the stored session loaded, the
    // settings read from the stores.
    void restartApp(double later)
    {
        if (window)
            window->setRootViewController(nullptr);
        m_settings.reset();
        m_navigation.reset();
        EXPECT_TRUE(waitForCallsToEnd()) << "the calls of the run before ended";
        advance(3);
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        m_server->clock().step(later);
        KXConfigManager::sharedInstance();
        NetworkManager::manager().loadSession();
        // As the app becomes active: the session is renewed at once, beside the start-up renewal
        // due half a second after it was loaded.
        NetworkManager::manager().refreshSession();
    }

    // A registered user with a bound mobile number who has pushes for every match, signed in.
    std::int64_t signInUser()
    {
        std::int64_t id = boundUser([](standin::User& user) {
            user.pushOnFollowed = false;
            return true;
        });
        EXPECT_NE(id, 0);
        signIn(id);
        return id;
    }

    void openSettings()
    {
        m_settings = std::make_shared<SettingsViewController>(kit::TableViewStyle::Grouped);
        m_navigation = std::make_shared<BaseNavigationController>(m_settings);
        window->setRootViewController(m_navigation);
        runPending();
        window->layoutIfNeeded();
    }
    kit::Switch& switchAt(long section, long row)
    {
        auto cell = std::dynamic_pointer_cast<SettingSwitchTableViewCell>(m_settings->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)));
        EXPECT_TRUE(cell);
        return cell->switchButton();
    }
    void tapRow(long section, long row)
    {
        m_settings->didSelectRowAtIndexPath(m_settings->tableView(), kit::IndexPath::forRow(row, section));
        runPending();
        advance(0.5);
    }
    standin::core::Accounts& accounts() { return static_cast<standin::core::Accounts&>(*m_server->module("accounts")); }

    std::shared_ptr<SettingsViewController> m_settings;
};

// Each setting changed on the screen, and where it is kept: the user defaults (order, goal alerts,
// half-time lines), the user's settings file (favourites only) and the session on the stand-in
// (pushes for favourites). The app is started again once the session's token has expired, so
// the new run renews it before it can read the session's settings.
TEST_F(SettingsEndToEndTest, EverySettingIsThereAgainAfterARestart)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setRaceSortBy(RaceSortOrder::ByTime);
    config.setPlaySoundForGoal(true);
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(true);
    std::int64_t id = signInUser();
    openSettings();

    struct Setting {
        const char* name;
        long section;
        long row;
        bool (*read)(); // the value the settings object holds after the restart
        bool changed; // what the change made it
    };
    const Setting settings[] = {
        { "order by league", 0, 1, [] { return KXConfigManager::sharedInstance().raceSortBy() == RaceSortOrder::ByLeague; }, true },
        { "goal sound", 1, 0, [] { return KXConfigManager::sharedInstance().playSoundForGoal(); }, false },
        { "goal vibration", 1, 1, [] { return KXConfigManager::sharedInstance().playVibrateForGoal(); }, false },
        { "goal banner", 1, 2, [] { return KXConfigManager::sharedInstance().playNoticeViewForGoal(); }, false },
        { "goal alerts for favourites only", 1, 3, [] { return KXConfigManager::sharedInstance().playOnlyForFaved(); }, true },
        { "half-time lines", 3, 0, [] { return KXConfigManager::sharedInstance().showHalfPankou(); }, true },
        // Last: its spinner holds the screen until the server has answered.
        { "pushes for favourites only", 2, 0, [] { return KXConfigManager::sharedInstance().pushOnlyForFaved(); }, true },
    };
    for (const auto& setting : settings) {
        if (setting.section == 0) {
            tapRow(setting.section, setting.row);
        } else {
            ASSERT_TRUE(kit::ViewQuery::tap(switchAt(setting.section, setting.row))) << setting.name;
            runPending();
        }
        EXPECT_EQ(setting.read(), setting.changed) << setting.name;
    }
    ASSERT_TRUE(waitFor([&] { return standintest::userOf(*m_server, id)->pushOnFollowed; })) << "the server has it";
    // The server holds the change a moment before its answer reaches the screen.
    waitFor("user/settings", 1);
    advance(1);
    EXPECT_FALSE(m_settings->hud() && !m_settings->hud()->isHidden()) << "the spinner is gone";

    restartApp(m_server->sessions().lifetime() + 60);
    // The two refreshes of the session: each refused for the expired token, then sent again once
    // the token is renewed.
    advance(1);
    waitFor("user?", 4);
    ASSERT_TRUE(NetworkManager::manager().session()) << "still signed in";
    for (const auto& setting : settings)
        EXPECT_EQ(setting.read(), setting.changed) << setting.name;

    openSettings();
    for (const auto& setting : settings) {
        if (setting.section != 0) {
            EXPECT_EQ(switchAt(setting.section, setting.row).isOn(), setting.changed) << setting.name;
        }
    }
}

TEST_F(SettingsEndToEndTest, AFeedbackSentFromTheSettingsReachesTheStandIn)
{
    std::int64_t id = signInUser();
    openSettings();
    tapRow(4, 3);
    auto feedback = std::dynamic_pointer_cast<FeedbackViewController>(m_navigation->viewControllers().back());
    ASSERT_TRUE(feedback);
    advance(0.5);
    auto& textView = feedback->textViewInputView()->textView();
    textView.becomeFirstResponder();
    const std::string text = " 进球提醒很及时。\nThe schedule could filter by team. ";
    textView.insertText(text);
    auto& submit = static_cast<kit::Button&>(*feedback->navigationItem().rightBarButtonItem()->customView());
    ASSERT_TRUE(kit::ViewQuery::tap(submit));
    ASSERT_TRUE(waitFor([&] { return m_server->withWorld([&] { return !accounts().feedbacks().empty(); }); }));
    auto received = m_server->withWorld([&] { return accounts().feedbacks().back(); });
    EXPECT_EQ(received.content, text) << "sent as typed";
    EXPECT_EQ(received.userId, id);
    // The notice of the answer, then the way back.
    waitFor("user/feedback", 1);
    EXPECT_TRUE(waitFor([&] {
        advance(0.5);
        return m_navigation->topViewController() == m_settings.get();
    })) << "back to the settings";
    // The slide back ends (its completion holds both screens until then).
    advance(1);
}

}
