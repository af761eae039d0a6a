/*
 * Checks the me tab as a whole: the head and the menu for different sessions, the screens its rows
 * lead to, the daily check-in, the pull that renews the session and the change of the photo.
 * Actions on the page alter the session in NetworkManager, and the head follows that session half
 * a second later, so tests look at the session at once and at the head only after moving the
 * clock. Screens opened elsewhere are read from the recorded openers, while those the page pushes
 * or presents itself are looked up in its navigation controller. Pictures come through a shared
 * loader that the fixture ties to the scripted transport.
 */
#include "profile/MyProfileViewController.h"

#include "community/RateView.h"
#include "community/TLImageEditView.h"
#include "community/TLImageEditViewController.h"
#include "community/TLImagePickerController.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/images/ImageLoader.h"
#include "kit/net/URLErrors.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "profile/GuestBandTipsTableViewCell.h"
#include "profile/MyProfileDetailInfoViewController.h"
#include "profile/MyProfileView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/community/TLImageEditViewControllerTestApi.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/WebViewControllerTestApi.h"
#include "ui/CustomActionSheet.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/NavigationBarButton.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshView.h"
#include "ui/WebViewController.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// Makes a picture with 0x80 in each byte, alpha included. The sides are widened before they are
// multiplied, so the size isn't worked out in int: 640 by 480 takes 1,228,800 bytes.
std::shared_ptr<const kit::Image> photo(int width, int height)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0x80);
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

class MyProfileViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the temporary folder and the transport used below are its
        // own.
        ScreenTest::SetUp();
        kit::ImageLoader::Configuration configuration;
        configuration.diskFolder = tempRoot / "images";
        configuration.transport = transport;
        // The loader is shared by the whole process, so it is replaced here with one that stores
        // under the test's folder and asks the scripted transport.
        kit::ImageLoader::setShared(kit::ImageLoader::create(configuration));
        // Avatars are answered with a 4 by 4 PNG, so a loaded photo is a different image from the
        // default one.
        transport->on("/images/avatar/", Answer { 200, {}, testsupport::pngOfColor(4, 4, 0x40) });
    }
    void TearDown() override
    {
        // The screens go while the loader is still there; only then is it taken away, so that the
        // next test doesn't inherit it.
        ScreenTest::TearDown();
        kit::ImageLoader::setShared(nullptr);
    }
    // The me tab shown in a navigation controller, its first head update drawn.
    void open(std::shared_ptr<ResUserSession> session)
    {
        // The session has to be in place before the page is made, because the first head is drawn
        // from it without the later delay.
        NetworkManager::manager().setSession(std::move(session));
        screen = std::make_shared<MyProfileViewController>();
        ScreenTest::open(screen);
        settle();
        window->layoutIfNeeded();
    }
    // The cast isn't checked at run time: it holds only as long as the page's view is a
    // MyProfileView.
    MyProfileView& head() { return static_cast<MyProfileView&>(*screen->view()); }
    kit::TableView& menu() { return head().infoTableView(); }
    NavigationBarButton& messagesButton()
    {
        // Needs a right bar button item with a NavigationBarButton as its custom view; this cast
        // is unchecked too.
        return static_cast<NavigationBarButton&>(*screen->navigationItem().rightBarButtonItem()->customView());
    }
    void tapRow(long section, long row)
    {
        menu().layoutIfNeeded();
        // Goes straight to the page's selection method, so what a row does is tried apart from
        // touches on its cell.
        screen->didSelectRowAtIndexPath(menu(), kit::IndexPath::forRow(row, section));
        settle();
    }

    std::shared_ptr<MyProfileViewController> screen;
};

TEST_F(MyProfileViewControllerTest, TheHeadAndTheMenuFollowTheSession)
{
    // `coins` is compared only with a session, `guestRows` is the number of rows in the first
    // section, and `week` is the text of the weekly rate: 12.5 is shown as "12.5%", and a rate not
    // given as the text for empty. A negative balance is shown with its sign. Either unread count
    // alone marks the messages button.
    struct Case {
        const char* name;
        bool loggedIn;
        testsupport::JsonChanges changes;
        std::string shownName;
        std::string coins;
        bool checkedIn;
        bool unread;
        long guestRows;
        std::string week;
    } cases[] = {
        { "logged out", false, {}, kit::localizedString("not_login"), "", false, false, 0, kit::localizedString("empty") },
        { "registered", true, { { "/paihang", R"({"week_yinglilv":"12.5"})" } }, "fan1001", kit::localizedString("account_coin_count") + "100", false, false, 0, "12.5%" },
        { "guest", true, { { "/username", R"("guest_77")" }, { "/mobile", "undefined" }, { "/coin", "0" } }, kit::localizedString("guest"), kit::localizedString("account_coin_count") + "0", false, false, 1, kit::localizedString("empty") },
        { "checked in, owing", true, { { "/is_qiandao_done", "true" }, { "/coin", "-20" } }, "fan1001", kit::localizedString("account_coin_count") + "-20", true, false, 0, kit::localizedString("empty") },
        { "an unread reply", true, { { "/has_unread_comment", "1" } }, "fan1001", kit::localizedString("account_coin_count") + "100", false, true, 0, kit::localizedString("empty") },
        { "an unread notice", true, { { "/has_unread_notification", "1" } }, "fan1001", kit::localizedString("account_coin_count") + "100", false, true, 0, kit::localizedString("empty") },
    };
    for (const auto& c : cases) {
        open(c.loggedIn ? makeSession("1001", c.changes) : nullptr);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(head().nameLabel().text(), c.shownName);
        // The login button and the check-in button take turns: exactly one of them shows,
        // depending on whether there is a session.
        EXPECT_EQ(head().loginButton()->isHidden(), c.loggedIn);
        EXPECT_EQ(head().actionButton()->isHidden(), !c.loggedIn);
        EXPECT_EQ(head().coinLabel().isHidden(), !c.loggedIn);
        EXPECT_EQ(head().coinImageView()->isHidden(), !c.loggedIn);
        // The label is hidden without a session, so its text is left open then.
        if (c.loggedIn) {
            EXPECT_EQ(head().coinLabel().text(), c.coins);
        }
        EXPECT_EQ(head().actionButton()->isSelected(), c.checkedIn);
        // Once today's check-in is done the button no longer takes touches, so a second request
        // can't start from it.
        EXPECT_EQ(head().actionButton()->isUserInteractionEnabled(), !c.checkedIn);
        EXPECT_EQ(head().photoImageView()->isUserInteractionEnabled(), c.loggedIn);
        EXPECT_EQ(head().photoImageView()->image(), kit::Image::imageNamed("avatar_default")) << "no photo loads nothing";
        EXPECT_EQ(messagesButton().isSelected(), c.unread);
        EXPECT_EQ(head().weekRateView().rateLabel().text(), c.week);
        // The first section stays even when it has no rows; otherwise the menu and the coin mall
        // would change their section numbers, which the taps in these tests rely on.
        EXPECT_EQ(menu().numberOfSections(), 3);
        EXPECT_EQ(menu().numberOfRowsInSection(0), c.guestRows);
        EXPECT_EQ(menu().numberOfRowsInSection(1), 5);
        EXPECT_EQ(menu().numberOfRowsInSection(2), 1);
        EXPECT_EQ(callsTo("/images/"), 0u);
        freshCase();
    }
}

TEST_F(MyProfileViewControllerTest, TheFirstHeadIsDrawnAtOnceLaterOnesHalfASecondAfterEachNotice)
{
    open(makeSession("1001"));
    EXPECT_EQ(head().nameLabel().text(), "fan1001");
    // A guest session set elsewhere: the head follows half a second later, the binding row with it.
    NetworkManager::manager().setSession(makeSession("1002", { { "/username", R"("guest_1002")" }, { "/mobile", "undefined" } }));
    // The notice is delivered with the clock standing still, so the head must still show the
    // former user.
    runPending();
    EXPECT_EQ(head().nameLabel().text(), "fan1001");
    advance(0.5);
    EXPECT_EQ(head().nameLabel().text(), kit::localizedString("guest"));
    EXPECT_EQ(menu().numberOfRowsInSection(0), 1);
    // A logout elsewhere: the logged-out head, the messages button normal.
    NetworkManager::manager().session()->setUnreadCommentCount(2);
    // A count changed on the same session takes the same delay as a change of the session itself.
    advance(0.5);
    EXPECT_TRUE(messagesButton().isSelected());
    NetworkManager::manager().setSession(nullptr);
    advance(0.5);
    EXPECT_EQ(head().nameLabel().text(), kit::localizedString("not_login"));
    EXPECT_FALSE(messagesButton().isSelected());
    EXPECT_EQ(menu().numberOfRowsInSection(0), 0);
    EXPECT_FALSE(head().loginButton()->isHidden());
}

TEST_F(MyProfileViewControllerTest, EachMenuRowOpensItsScreenOrTheLoginWithoutASession)
{
    struct Case {
        // Row 0 is left out because its target depends on the kind of account; it is tried further
        // down. A null `opened` marks the row whose expected line contains a localized title and
        // is put together in the loop.
        long section;
        long row;
        const char* opened;
    } rows[] = {
        { 1, 1, "faved races" },
        { 1, 2, "user circle 1001" },
        { 1, 3, nullptr },
        { 1, 4, "my tips" },
    };
    open(nullptr);
    // The table holds eight ways to the login: these five rows, the mall row, the messages button
    // and the login button. The openers aren't cleared in between, so the list has to hold exactly
    // eight equal entries.
    for (long row = 0; row < 5; ++row)
        tapRow(1, row);
    tapRow(2, 0);
    ASSERT_TRUE(kit::ViewQuery::tap(messagesButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*head().loginButton()));
    EXPECT_EQ(openers->opened, std::vector<std::string>(8, "login")) << "every row, the messages and the login button";
    // Nothing was pushed beside the login, so the me tab is still the only page.
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 1u);
    freshCase();

    open(makeSession("1001"));
    for (const auto& c : rows) {
        // Cleared before each tap, so that the entry compared belongs to this row.
        openers->opened.clear();
        tapRow(c.section, c.row);
        const std::string expected = c.opened ? c.opened : "user news 1001 " + kit::localizedString("my_news");
        EXPECT_EQ(openers->opened, std::vector<std::string> { expected });
    }
    openers->opened.clear();
    ASSERT_TRUE(kit::ViewQuery::tap(messagesButton()));
    EXPECT_EQ(openers->opened, std::vector<std::string> { "messages" });
    // A registered account's row opens the account details, titled.
    tapRow(1, 0);
    // The details are pushed by the page itself; the stack is looked at after the push has had its
    // time.
    advance(0.5);
    auto* details = dynamic_cast<MyProfileDetailInfoViewController*>(screen->navigationController()->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), kit::localizedString("account_info"));
    freshCase();

    // A guest's account row and binding row open the guest binding form.
    open(makeSession("1002", { { "/username", R"("guest_1002")" }, { "/mobile", "undefined" } }));
    // Gives the first of the two entries expected at the end; the button of the binding row gives
    // the second.
    tapRow(1, 0);
    menu().layoutIfNeeded();
    auto band = std::dynamic_pointer_cast<GuestBandTipsTableViewCell>(menu().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->textLabel()->text(), kit::localizedString("guest_band_tips_title"));
    ASSERT_TRUE(kit::ViewQuery::tap(*band->bandButton()));
    tapRow(0, 0);
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "guest binding", "guest binding" })) << "the row itself does nothing";
}

TEST_F(MyProfileViewControllerTest, TheCoinMallOpensOnTheServicesOwnPageWithTheTokenEncoded)
{
    // The token holds a space, an ampersand, an equals sign and a number sign on purpose. Put into
    // the address as they are, the ampersand would begin a new parameter and the number sign would
    // cut the rest off as a fragment.
    open(makeSession("1001", { { "/access", R"({"token":"a b&c=d#e","secret":"s","expires":1800000000})" } }));
    tapRow(2, 0);
    advance(0.5);
    auto* mall = dynamic_cast<WebViewController*>(screen->navigationController()->topViewController());
    ASSERT_TRUE(mall);
    EXPECT_EQ(mall->title(), kit::localizedString("coin_mall"));
    // The space becomes %20, the ampersand %26, the equals sign %3D and the number sign %23, while
    // the letters stay as they are.
    EXPECT_EQ(mall->URL(), "http://127.0.0.1:9/app/mall?X-APP-TYPE=1&token=a%20b%26c%3Dd%23e");
    EXPECT_TRUE(WebViewControllerTestApi::isServicePage(mall->URL())) << "the page may speak through the bridge";
}

TEST_F(MyProfileViewControllerTest, ACheckInSetsTheBalanceOnlyWhenMadeNowAndKeepsAMissingOne)
{
    // `coins` and `done` are what the session must hold afterwards, starting from 100 and not
    // done. A balance missing from a successful answer leaves the 100 instead of turning it into
    // 0. An answer that the check-in was done before shows its own text and leaves the session
    // alone; a refusal and an answer without the field share another text. An empty `shown` means
    // that no message is looked for.
    struct Case {
        const char* name;
        Answer answer;
        int64_t coins;
        bool done;
        std::string shown;
    } cases[] = {
        { "made now", Answer::file("user/qiandao"), 120, true, "" },
        { "made now, no balance", Answer::file("user/qiandao@no_coin"), 100, true, "" },
        { "done before", Answer::file("user/qiandao@done"), 100, false, kit::localizedString("qiandao_tips1") },
        { "refused", Answer::json(R"({"result":"ok","qiandao":0})"), 100, false, kit::localizedString("qiandao_tips2") },
        { "no answer", Answer::json(R"({"result":"ok"})"), 100, false, kit::localizedString("qiandao_tips2") },
        { "failed", Answer::json(R"({"result":"failure","status":500,"error":"签到暂停"})"), 100, false, "签到暂停" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(makeSession("1001"));
        // Scripted before the tap, which sends the request.
        transport->on("user/qiandao", c.answer);
        ASSERT_TRUE(kit::ViewQuery::tap(*head().actionButton()));
        settle();
        EXPECT_EQ(callsTo("v1/user/qiandao"), 1u);
        // The session is right as soon as the answer is in; the head is looked at only after the
        // half second below.
        EXPECT_EQ(NetworkManager::manager().session()->coin(), c.coins);
        EXPECT_EQ(NetworkManager::manager().session()->isQianDaoDone(), c.done);
        if (!c.shown.empty()) {
            EXPECT_TRUE(shows(c.shown));
        }
        advance(0.5);
        EXPECT_EQ(head().actionButton()->isSelected(), c.done);
        EXPECT_EQ(head().coinLabel().text(), kit::localizedString("account_coin_count") + std::to_string(c.coins));
        const auto log = kit::AnalyticsReporter::shared().log();
        // Searched in failed cases too: the tap is logged whatever the answer says.
        EXPECT_NE(std::find_if(log.begin(), log.end(), [](const auto& e) { return e.find("qiandao_click") != std::string::npos; }), log.end());
        freshCase();
    }
}

TEST_F(MyProfileViewControllerTest, APullRenewsTheSessionAndAlwaysEnds)
{
    open(makeSession("1001"));
    // The name and the balance differ from those of the test session, so the checks below can tell
    // the renewed session from the former one.
    transport->on("v1/user?", Answer::json(R"({"result":"ok","user_id":"1001","username":"renamed","mobile":"13800000000","coin":300,)"
                                           R"("access":{"token":"token-2","secret":"secret-2","expires":1800000000}})"));
    auto& scroll = *head().contentView();
    pull(scroll, 120);
    settle();
    EXPECT_EQ(callsTo("v1/user?"), 1u);
    // Gives both the refresh header and the delayed head their time before they are checked.
    advance(1);
    EXPECT_EQ(scroll.refreshView().status(), RefreshStatusView::Idle);
    EXPECT_EQ(NetworkManager::manager().session()->userName(), "renamed") << "the renewed session";
    EXPECT_EQ(head().nameLabel().text(), "renamed") << "the head follows it";

    // The session ends while the finger pulls: the renewal has nothing to send, and the header
    // stops at once instead of spinning for good.
    transport->on("v1/user?", Answer::silence());
    // The drag is made by hand instead of with pull(), because the session has to vanish between
    // the drag and the release.
    scroll.beginDragging();
    scroll.dragBy({ 0, 120 });
    NetworkManager::manager().setSession(nullptr);
    scroll.endDragging();
    settle();
    advance(1);
    // Still the one call of the first pull: the release without a session sent nothing.
    EXPECT_EQ(callsTo("v1/user?"), 1u);
    EXPECT_EQ(scroll.refreshView().status(), RefreshStatusView::Idle);

    // Without a session there is nothing to pull.
    EXPECT_FALSE(screen->canRefresh());
}

TEST_F(MyProfileViewControllerTest, ANewPhotoIsCroppedUploadedAndShownOrItsFailureTold)
{
    // `photo` is what the session must hold in the end: the address from the answer, or nothing
    // when the upload failed. `shown` is the message expected with a failure.
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> photo;
        std::string shown;
    } cases[] = {
        { "accepted", Answer::file("user/profile_photo"), "http://127.0.0.1:1/images/avatar/u1001-new.jpg", "" },
        { "refused", Answer::json(R"({"result":"failure","status":400,"error":"照片须为JPEG或PNG格式"})"), std::nullopt, "照片须为JPEG或PNG格式" },
        // An upload's failure comes as it came, not mapped to the app's texts.
        { "no network", Answer::failure(kit::URLError::NotConnectedToInternet), std::nullopt, kit::urlError(kit::URLError::NotConnectedToInternet).message.value_or("") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(makeSession("1001"));
        // One picture in the library, so index 0 exists. It isn't square, which leaves the crop
        // editor something to cut.
        kit::PhotoLibrary::shared().setImages({ photo(640, 480) });
        transport->on("user/profile_photo", c.answer);

        // The sheet: the camera is absent, so its button is off; "cancel" does nothing.
        ASSERT_TRUE(kit::ViewQuery::tap(*head().photoImageView()));
        auto sheets = kit::ActionSheet::visibleActionSheets();
        ASSERT_EQ(sheets.size(), 1u);
        auto* sheet = dynamic_cast<CustomActionSheet*>(sheets[0].get());
        ASSERT_TRUE(sheet);
        // The buttons count from 0: the camera, the library, then cancel.
        EXPECT_FALSE(sheet->buttonAtIndex(0)->isEnabled());
        sheet->tapButtonAtIndex(2);
        advance(0.5);
        // The half second gives a picker time to appear, so its absence means something.
        EXPECT_FALSE(screen->navigationController()->presentedViewController());

        // The library, the crop editor, then the upload of the square.
        ASSERT_TRUE(kit::ViewQuery::tap(*head().photoImageView()));
        // The first sheet is gone after the cancel, so the one opened by the second tap is again
        // at index 0.
        kit::ActionSheet::visibleActionSheets()[0]->tapButtonAtIndex(1);
        advance(0.5);
        auto* picker = dynamic_cast<TLImagePickerController*>(screen->navigationController()->presentedViewController());
        ASSERT_TRUE(picker);
        // Editing has to be allowed, as it is what leads from the chosen picture to the crop
        // editor.
        EXPECT_TRUE(picker->allowsEditing());
        ASSERT_TRUE(picker->picker()->choosePhotoAtIndex(0));
        advance(0.5);
        auto* editor = dynamic_cast<TLImageEditViewController*>(picker->topViewController());
        ASSERT_TRUE(editor);
        // Choosing in the editor accepts the crop and starts to close the picker.
        ASSERT_TRUE(kit::ViewQuery::tap(*TLImageEditViewControllerTestApi(*editor).editView().chooseButton()));
        EXPECT_EQ(callsTo("user/profile_photo"), 0u) << "nothing until the picker has closed";
        // The clock has to pass the closing first; settling then lets the upload send its request
        // and get its answer.
        advance(0.5);
        settle();
        EXPECT_EQ(callsTo("v1/user/profile_photo"), 1u);
        advance(1);
        settle();
        // Both sides are optional, so after a failure this checks that the photo is still unset.
        EXPECT_EQ(NetworkManager::manager().session()->photo(), c.photo);
        if (c.photo) {
            // The picture is loaded and decoded off the main thread.
            EXPECT_TRUE(runUntil([&] {
                settle();
                return head().photoImageView()->image() != kit::Image::imageNamed("avatar_default");
            }));
            // One call in all: the new photo is fetched once, however often the head was drawn
            // meanwhile.
            EXPECT_EQ(callsTo("/images/avatar/u1001-new.jpg"), 1u);
        } else {
            EXPECT_TRUE(shows(c.shown));
            // A failed upload must not leave the cropped picture in the head as if it had been
            // taken.
            EXPECT_EQ(head().photoImageView()->image(), kit::Image::imageNamed("avatar_default"));
        }
        // Lets time pass for a message still on screen before the next case begins.
        advance(3);
        freshCase();
    }

    // A pick cancelled in the library uploads nothing.
    open(makeSession("1001"));
    kit::PhotoLibrary::shared().setImages({ photo(640, 480) });
    ASSERT_TRUE(kit::ViewQuery::tap(*head().photoImageView()));
    kit::ActionSheet::visibleActionSheets()[0]->tapButtonAtIndex(1);
    advance(0.5);
    auto* picker = dynamic_cast<TLImagePickerController*>(screen->navigationController()->presentedViewController());
    ASSERT_TRUE(picker);
    // Cancels in the library itself, before a picture reaches the editor; the earlier cancel was
    // the sheet's.
    picker->picker()->cancel();
    advance(0.5);
    EXPECT_FALSE(screen->navigationController()->presentedViewController());
    // Checked after the picker has closed, the moment at which a chosen picture would have been
    // sent.
    EXPECT_EQ(callsTo("profile_photo"), 0u);
}

}
