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
    // app finds them: the stored session loaded, the settings read from the stores.
    void restartApp()
    {
        if (window)
            window->setRootViewController(nullptr);
        m_settings.reset();
        m_navigation.reset();
        waitFor([] { return true; });
        advance(3);
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(m_monitor);
        KXConfigManager::sharedInstance();
        NetworkManager::manager().loadSession();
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

TEST_F(SettingsEndToEndTest, EverySettingIsThereAgainAfterARestart)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setRaceSortBy(RaceSortOrder::ByTime);
    config.setPlaySoundForGoal(true);
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(true);
    std::int64_t id = signInUser();
    openSettings();

    tapRow(0, 1);
    // The push switch last: its spinner holds the screen until the server has answered.
    for (auto [section, row] : { std::pair { 1L, 0L }, { 1L, 2L }, { 1L, 3L }, { 3L, 0L }, { 2L, 0L } }) {
        ASSERT_TRUE(kit::ViewQuery::tap(switchAt(section, row)));
        runPending();
    }
    ASSERT_TRUE(waitFor([&] { return standintest::userOf(*m_server, id)->pushOnFollowed; })) << "the server has it";
    // The server holds the change a moment before its answer reaches the screen.
    waitFor("user/settings", 1);
    advance(1);
    EXPECT_FALSE(m_settings->hud() && !m_settings->hud()->isHidden()) << "the spinner is gone";

    restartApp();
    ASSERT_TRUE(NetworkManager::manager().session());
    auto& again = KXConfigManager::sharedInstance();
    EXPECT_EQ(again.raceSortBy(), RaceSortOrder::ByLeague);
    EXPECT_FALSE(again.playSoundForGoal());
    EXPECT_TRUE(again.playVibrateForGoal());
    EXPECT_FALSE(again.playNoticeViewForGoal());
    EXPECT_TRUE(again.playOnlyForFaved());
    EXPECT_TRUE(again.pushOnlyForFaved());
    EXPECT_TRUE(again.showHalfPankou());

    openSettings();
    const std::pair<long, long> rows[] = { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 0 }, { 3, 0 } };
    const bool shown[] = { false, true, false, true, true, true };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(switchAt(rows[i].first, rows[i].second).isOn(), shown[i]) << "row " << rows[i].first << "." << rows[i].second;
    // The session's renewal after the restart brings the server's value, which is the same.
    advance(1);
    EXPECT_TRUE(waitFor([] { return true; }));
    EXPECT_TRUE(KXConfigManager::sharedInstance().pushOnlyForFaved());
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
