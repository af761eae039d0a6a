// The "me" tab against the whole stand-in over loopback, with the real libcurl transport: the
// daily check-in adds coins and shows in the transaction history, a photo from the pictures folder
// is cropped and becomes the profile photo, a product of the coin mall page is exchanged for coins,
// and the sign-out of the account details ends the session.
#include "community/TLImageEditView.h"
#include "community/TLImageEditViewController.h"
#include "community/TLImagePickerController.h"
#include "kit/base/Localization.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/WebView.h"
#include "kit/services/WebViewBridge.h"
#include "kit/store/Files.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "profile/MyProfileDetailInfoViewController.h"
#include "profile/MyProfileView.h"
#include "profile/MyProfileViewController.h"
#include "profile/UserTransactionTableViewCell.h"
#include "profile/UserTransactionViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "standin/community/CommunityModule.h"
#include "tests/community/TLImageEditViewControllerTestApi.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/WQBProgressWebView.h"
#include "ui/WebViewController.h"

#include <gtest/gtest.h>

namespace {

class ProfileEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    // Drops the fixture's own hold on the me tab first, then lets time pass for whatever is still
    // scheduled.
    void releaseScreens() override
    {
        m_me.reset();
        advance(3);
    }

    // A registered sample user with a bound mobile number and `coins`, signed in; the me tab shown.
    std::int64_t signInAndOpen(std::int64_t coins)
    {
        std::int64_t id = boundUser([&](standin::User& user) {
            user.coins = coins;
            user.checkInDay = 0;
            return true;
        });
        // An ASSERT needs a function returning void, so this one can only note the failure and go
        // on.
        EXPECT_NE(id, 0);
        signIn(id);
        m_me = std::make_shared<MyProfileViewController>();
        m_navigation = std::make_shared<BaseNavigationController>(m_me);
        window->setRootViewController(m_navigation);
        runPending();
        waitFor([] { return true; });
        window->layoutIfNeeded();
        return id;
    }
    // Valid only while the me controller is set, that is after signInAndOpen and before
    // releaseScreens. The cast is unchecked and relies on the controller's view being a
    // MyProfileView.
    MyProfileView& head() { return static_cast<MyProfileView&>(*m_me->view()); }
    // Takes the section first, while forRow takes the row first: tapRow(2, 0) selects row 0 of
    // section 2. The selection handler is called directly, and the half second lets the new screen
    // become the top one.
    void tapRow(long section, long row)
    {
        m_me->didSelectRowAtIndexPath(head().infoTableView(), kit::IndexPath::forRow(row, section));
        runPending();
        advance(0.5);
    }
    // The history opened from the account details, its first page loaded.
    UserTransactionViewController* openHistory()
    {
        // Two selections lead there: section 1, row 0 of the me tab opens the account details, and
        // row 1 of section 1 there opens the history. If either screen is not the expected one,
        // the result is null and the callers assert on it. The pointer does not own the screen, so
        // it must not be used once the history is popped.
        tapRow(1, 0);
        auto* details = dynamic_cast<MyProfileDetailInfoViewController*>(m_navigation->topViewController());
        EXPECT_TRUE(details);
        if (!details)
            return nullptr;
        details->didSelectRowAtIndexPath(details->tableView(), kit::IndexPath::forRow(1, 1));
        advance(0.5);
        auto* history = dynamic_cast<UserTransactionViewController*>(m_navigation->topViewController());
        EXPECT_TRUE(history);
        if (!history)
            return nullptr;
        // The delay has to pass before the first load, and sections appear only once it has
        // answered. The layout then makes sure the first row has its cell.
        advance(UserTransactionViewController::FirstLoadDelay);
        EXPECT_TRUE(waitFor([&] { return history->tableView().numberOfSections() > 0; }));
        advance(1);
        history->tableView().layoutIfNeeded();
        return history;
    }
    // Gives an empty string when the first row has no cell of the expected class, so a comparison
    // with a title fails instead of crashing. The tests expect their latest transaction in this
    // row.
    std::string firstRowTitle(UserTransactionViewController& history)
    {
        auto row = std::dynamic_pointer_cast<UserTransactionTableViewCell>(history.tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
        return row ? row->titleLabel().text().value_or("") : std::string();
    }

    // Also the screen the tests compare the top controller with, to tell that the user is back on
    // the me tab.
    std::shared_ptr<MyProfileViewController> m_me;
};

TEST_F(ProfileEndToEndTest, ACheckInAddsCoinsThatTheHistoryShowsThenSignOut)
{
    std::int64_t id = signInAndOpen(500);
    EXPECT_FALSE(head().actionButton()->isSelected());
    ASSERT_TRUE(kit::ViewQuery::tap(*head().actionButton()));
    ASSERT_TRUE(waitFor([] { return NetworkManager::manager().session()->isQianDaoDone(); }));
    const auto coins = standintest::userOf(*m_server, id)->coins;
    EXPECT_GT(coins, 500);
    EXPECT_EQ(NetworkManager::manager().session()->coin(), coins);
    advance(0.5);
    EXPECT_TRUE(head().actionButton()->isSelected());
    EXPECT_NE(head().coinLabel().text().value_or("").find(std::to_string(coins)), std::string::npos);
    // The recorded balance is the one after the reward, so it is compared with the new total and
    // not with the coins added.
    bool recorded = m_server->withWorld([&] {
        const auto& all = community().store().transactions;
        return std::any_of(all.begin(), all.end(), [&](const auto& t) { return t.userId == id && t.tranType == "qiandao" && t.balance == coins; });
    });
    EXPECT_TRUE(recorded) << "the check-in is a transaction of the stand-in";

    auto* history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(firstRowTitle(*history), kit::localizedString("qiandao"));

    // Back to the account details: signing out ends the session and returns to the me tab.
    m_navigation->popViewControllerAnimated(false);
    auto* details = dynamic_cast<MyProfileDetailInfoViewController*>(m_navigation->topViewController());
    ASSERT_TRUE(details);
    details->didSelectRowAtIndexPath(details->tableView(), kit::IndexPath::forRow(0, 2));
    ASSERT_TRUE(waitFor([] { return NetworkManager::manager().session() == nullptr; }));
    // Time moves on inside the condition, because the return to the me tab comes some time after
    // the session has ended.
    EXPECT_TRUE(waitFor([&] {
        advance(0.1);
        return m_navigation->topViewController() == m_me.get();
    })) << "back on the me tab";
    advance(0.5);
    EXPECT_EQ(head().nameLabel().text(), kit::localizedString("not_login"));
}

TEST_F(ProfileEndToEndTest, APhotoFromThePicturesFolderBecomesTheProfilePhoto)
{
    auto folder = tempRoot / "Pictures";
    std::filesystem::create_directories(folder);
    // The only picture in the folder, which is why the picker is expected to offer exactly one.
    ASSERT_TRUE(kit::writeFileAtomically(folder / "match-day.png", testsupport::pngOfColor(400, 300, 0xC0)));
    kit::PhotoLibrary::shared().setFolder(folder);
    std::int64_t id = signInAndOpen(100);

    ASSERT_TRUE(kit::ViewQuery::tap(*head().photoImageView()));
    auto sheets = kit::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    sheets[0]->tapButtonAtIndex(1);
    advance(0.5);
    auto* picker = dynamic_cast<TLImagePickerController*>(m_navigation->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->picker()->offeredAssets().size() == 1; })) << "listed off the main thread";
    ASSERT_TRUE(picker->picker()->choosePhotoAtIndex(0));
    // The editor is pushed only after the photo is decoded, so the wait is for the type of the top
    // controller to change.
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<TLImageEditViewController*>(picker->topViewController()) != nullptr; })) << "decoded off the main thread";
    advance(0.5);
    auto* editor = dynamic_cast<TLImageEditViewController*>(picker->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(kit::ViewQuery::tap(*TLImageEditViewControllerTestApi(*editor).editView().chooseButton()));
    advance(0.5);
    ASSERT_TRUE(waitFor([] {
        const auto& photo = NetworkManager::manager().session()->photo();
        return photo && photo->find("/u") != std::string::npos;
    }));
    const auto user = standintest::userOf(*m_server, id);
    EXPECT_NE(NetworkManager::manager().session()->photo()->find(user->photoPath), std::string::npos);
    // The new photo loads into the head.
    EXPECT_TRUE(waitFor([&] { return head().photoImageView()->image() != kit::Image::imageNamed("avatar_default"); }));
    advance(3);
}

TEST_F(ProfileEndToEndTest, AProductOfTheCoinMallIsExchangedForCoins)
{
    std::int64_t id = signInAndOpen(1000);
    tapRow(2, 0);
    auto* mall = dynamic_cast<WebViewController*>(m_navigation->topViewController());
    ASSERT_TRUE(mall);
    // The page must have finished loading before a message is sent in its name.
    ASSERT_TRUE(waitFor([&] { return !mall->webView()->isLoading(); }));
    // The page asks for the phone credit (300 coins); the user confirms.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(*mall->webView()->webView(), "ExchangeProduct", { { "product_id", "p3" } }));
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButtonAtIndex(alerts[0]->firstOtherButtonIndex());
    ASSERT_TRUE(waitFor([] { return NetworkManager::manager().session()->coin() == 700; }));
    EXPECT_EQ(standintest::userOf(*m_server, id)->coins, 700);
    // The balance may show through another session reload first: the browser closes after the
    // exchange's own reload and its notice.
    EXPECT_TRUE(waitFor([&] {
        advance(0.5);
        return m_navigation->topViewController() == m_me.get();
    })) << "the browser closes after the notice";
    advance(0.5);
    EXPECT_NE(head().coinLabel().text().value_or("").find("700"), std::string::npos);

    // Possible only now that the browser has closed, since openHistory selects rows on the me tab
    // and looks for the result on top of it.
    auto* history = openHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(firstRowTitle(*history), kit::localizedString("exchange_product"));
}

}
