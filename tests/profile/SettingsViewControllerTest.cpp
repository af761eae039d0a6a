/*
 * Drives the settings screen inside a navigation controller and checks what each row does to the
 * settings store, the session, the server calls, the analytics log and the screens or alerts on
 * top. The fixture shows an empty root screen, and each test then prepares the shared state and
 * calls open(), which pushes the settings and keeps them in a member that the row helpers read.
 * Time and network answers move only when a test calls advance() or settle(), so results are
 * checked after those calls. Store, session and analytics are shared objects, so tests that loop
 * over whole scenarios run TearDown() and SetUp() between cases.
 */
#include "profile/SettingsViewController.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/SharingKit.h"
#include "kit/services/SystemURLOpener.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Pasteboard.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "profile/AboutUsViewController.h"
#include "profile/FeedbackViewController.h"
#include "profile/ProfileScreens.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "tests/support/TestSettings.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/WebViewController.h"

#include <algorithm>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// Also used as a reset inside tests: a loop that ends each case with TearDown() and SetUp() leaves
// the fixture set up, as the code after the loop and the framework's own final TearDown() need it.
class SettingsViewControllerTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        root = std::make_shared<kit::ViewController>();
        show(root);
        // The observer counts every post of the sort notification while the token is held. The
        // count is not cleared here, so a test that compares it sets it to zero itself.
        token = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationRaceSortByChanged, nullptr, [this](const kit::Notification&) { ++sortChanges; });
    }
    void TearDown() override
    {
        // The observer goes first, so nothing posted during the rest of the shutdown is counted.
        // Open calls are then cancelled and pending work and timers run out while the window and
        // the screen still exist; only after that are they released, and the session is cleared
        // before the base class shuts down.
        token = {};
        transport->cancelOpenCalls();
        settle();
        advance(3);
        settings.reset();
        window->setRootViewController(nullptr);
        root.reset();
        NetworkManager::manager().setSession(nullptr);
        ScreenTest::TearDown();
    }
    // The settings as the live scores tab opens them.
    void open()
    {
        // The screen is reached through the navigation controller and picked up from the top of
        // its stack once a second has passed for the push. It lands in a member instead of a
        // return value because ASSERT_TRUE can only be used in a function returning void.
        ProfileScreens().openSettings(*root->navigationController());
        advance(1.0);
        settings = std::dynamic_pointer_cast<SettingsViewController>(root->navigationController()->viewControllers().back());
        ASSERT_TRUE(settings);
        window->layoutIfNeeded();
    }
    kit::TableViewCell& row(long section, long row)
    {
        // The helper takes the section first, while forRow takes the row first. The cell is
        // dereferenced unchecked, so open() must have run and the table must have a cell for that
        // row.
        return *settings->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, section));
    }
    // The cast to a reference throws std::bad_cast when the row is not a switch row, so a wrong
    // index ends the test at once.
    kit::Switch& switchAt(long section, long index) { return dynamic_cast<SettingSwitchTableViewCell&>(row(section, index)).switchButton(); }
    // Calls the table's selection handler directly instead of sending a touch, then gives half a
    // second to whatever the selection started.
    void tapRow(long section, long index)
    {
        settings->didSelectRowAtIndexPath(settings->tableView(), kit::IndexPath::forRow(index, section));
        advance(0.5);
    }
    std::vector<std::string> events() const
    {
        // Keeps only log lines that begin with "event " and cuts off those six characters: "event
        // race_sort_by_time" becomes "race_sort_by_time". The log is read from its start, so
        // expected lists grow with each logged tap within a test.
        std::vector<std::string> out;
        for (const auto& line : kit::AnalyticsReporter::shared().log()) {
            if (line.rfind("event ", 0) == 0)
                out.push_back(line.substr(6));
        }
        return out;
    }
    std::string hudText() const
    {
        // Empty when there is no HUD or it is hidden. The details text is used only when no label
        // text is set at all; a label set to an empty string still wins.
        const auto& hud = settings->hud();
        if (!hud || hud->isHidden())
            return {};
        return hud->labelText().value_or(hud->detailsLabelText().value_or(""));
    }
    kit::ViewController* top() { return root->navigationController()->topViewController(); }

    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<SettingsViewController> settings;
    // Holds the observation; assigning an empty token in TearDown() ends it before the captured
    // fixture goes away.
    kit::ObserverToken token;
    int sortChanges = 0;
};

// The session is needed for the favourites-only switch at row 3 of section 1: without one, the tap
// would lead to the login and leave the store unchanged.
TEST_F(SettingsViewControllerTest, OpensTitledAndWritesTheSettingsTheListsAndNoticesRead)
{
    auto& config = KXConfigManager::sharedInstance();
    config.setPlaySoundForGoal(true);
    config.setRaceSortBy(RaceSortOrder::ByTime);
    NetworkManager::manager().setSession(makeSession("1001"));
    open();
    EXPECT_EQ(settings->title(), kit::localizedString("settings"));
    EXPECT_EQ(settings->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(kit::AnalyticsReporter::shared().openPages(), std::vector<std::string> { kit::localizedString("settings") });
    auto& table = settings->tableView();
    ASSERT_EQ(table.numberOfSections(), 5);
    // Rows per section: two sort orders, four goal switches, one push switch, one display switch
    // and five links. The middle three sections give the 4 + 1 + 1 = 6 switches counted below.
    for (long section = 0; section < 5; ++section)
        EXPECT_EQ(table.numberOfRowsInSection(section), std::vector<long>({ 2, 4, 1, 1, 5 })[static_cast<size_t>(section)]);
    EXPECT_TRUE(shows(kit::localizedString("settings_push_only_faved")));
    EXPECT_TRUE(shows(kit::localizedString("race_sort_by")));

    auto switches = kit::ViewQuery::findViewsOfClass<kit::Switch>(*settings->view());
    ASSERT_EQ(switches.size(), 6u);
    EXPECT_TRUE(switchAt(1, 0).isOn());
    ASSERT_TRUE(kit::ViewQuery::tap(switchAt(1, 0)));
    ASSERT_TRUE(kit::ViewQuery::tap(switchAt(1, 3)));
    EXPECT_FALSE(config.playSoundForGoal()) << "goal sound off";
    EXPECT_TRUE(config.playOnlyForFaved()) << "favourites only on";

    tapRow(0, 1);
    EXPECT_EQ(config.raceSortBy(), RaceSortOrder::ByLeague);
    // Read straight from the defaults under the store's key, because the number is what stays on
    // the device: changing the value of ByLeague would change the meaning of settings already
    // saved.
    EXPECT_EQ(kit::UserDefaults::standard().integerForKey(KXConfigManager::RaceSortByKey), 2) << "stored as its number";

    // Leaving the screen has to close the analytics page that opening it began.
    root->navigationController()->popViewControllerAnimated(false);
    EXPECT_TRUE(kit::AnalyticsReporter::shared().openPages().empty());
}

// The cases run in order on one open screen, and their posts and events are running totals.
// Tapping league twice therefore keeps the count at 1 and the list at one event, and going back to
// time makes it two of each.
TEST_F(SettingsViewControllerTest, TheOrderRowsMoveTheCheckmarkAndTellTheListsOnlyOfAChange)
{
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
    // Cleared after the starting order is stored, since that write may itself post the
    // notification.
    sortChanges = 0;
    open();
    struct Case {
        const char* name;
        long tapped;
        RaceSortOrder stored;
        int posts;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "the chosen row", 0, RaceSortOrder::ByTime, 0, {} },
        { "by league", 1, RaceSortOrder::ByLeague, 1, { "race_sort_by_league" } },
        { "by league again", 1, RaceSortOrder::ByLeague, 1, { "race_sort_by_league" } },
        { "back to time", 0, RaceSortOrder::ByTime, 2, { "race_sort_by_league", "race_sort_by_time" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tapRow(0, c.tapped);
        window->layoutIfNeeded();
        EXPECT_EQ(KXConfigManager::sharedInstance().raceSortBy(), c.stored);
        EXPECT_EQ(sortChanges, c.posts);
        EXPECT_EQ(events(), c.events);
        // Both rows are checked after each tap, so a checkmark or green text left on the
        // previously chosen row fails the test.
        for (long index = 0; index < 2; ++index) {
            bool chosen = index == c.tapped;
            auto& cell = row(0, index);
            EXPECT_EQ(cell.accessoryView() != nullptr, chosen);
            EXPECT_EQ(cell.textLabel()->textColor(), chosen ? ColorAdditional::textGreenColor() : ColorAdditional::textBlackColor());
        }
    }
}

// Runs all six switches without and then with a session. Only the two favourites-only rows without
// a session are gated: the tap is still logged, but it opens the login, and both switch and store
// end up off. In the other ten runs the switch and the store end up on.
TEST_F(SettingsViewControllerTest, EachSwitchWritesItsStoreAndTheFavouritesOnlyOnesNeedASession)
{
    struct Row {
        long section;
        long row;
        const char* event;
        // Pointers to the store's getter and setter let one loop body serve every switch; they are
        // called as (config.*r.read)() and (config.*r.write)(true or false).
        bool (KXConfigManager::*read)() const;
        void (KXConfigManager::*write)(bool);
        bool needsSession;
    };
    const Row rows[] = {
        { 1, 0, "setting_goal_sound", &KXConfigManager::playSoundForGoal, &KXConfigManager::setPlaySoundForGoal, false },
        { 1, 1, "setting_goal_vibrate", &KXConfigManager::playVibrateForGoal, &KXConfigManager::setPlayVibrateForGoal, false },
        { 1, 2, "setting_goal_noticeview", &KXConfigManager::playNoticeViewForGoal, &KXConfigManager::setPlayNoticeViewForGoal, false },
        { 1, 3, "setting_goal_faved", &KXConfigManager::playOnlyForFaved, &KXConfigManager::setPlayOnlyForFaved, true },
        { 2, 0, "setting_push_faved", &KXConfigManager::pushOnlyForFaved, &KXConfigManager::setPushOnlyForFaved, true },
        { 3, 0, "setting_display_half", &KXConfigManager::showHalfPankou, &KXConfigManager::setShowHalfPankou, false },
    };
    for (bool signedIn : { false, true }) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.event) + (signedIn ? ", signed in" : ", nobody signed in"));
            // Each case has a fresh settings object (the fixture's).
            auto& config = KXConfigManager::sharedInstance();
            // The session is set before the store is written, because the favourites-only values
            // follow the current user and a later change of session could replace the value just
            // written.
            NetworkManager::manager().setSession(signedIn ? makeSession("1001") : nullptr);
            (config.*r.write)(false);
            open();
            // Clears anything recorded while opening, so that a "login" found below comes from the
            // tap.
            openers->opened.clear();
            auto& control = switchAt(r.section, r.row);
            EXPECT_FALSE(control.isOn());
            ASSERT_TRUE(kit::ViewQuery::tap(control));
            settle();
            advance(3);
            const bool gated = r.needsSession && !signedIn;
            EXPECT_EQ(events(), std::vector<std::string> { r.event }) << "logged before the session test";
            EXPECT_EQ(openers->opened, gated ? std::vector<std::string> { "login" } : std::vector<std::string> {});
            EXPECT_EQ(control.isOn(), !gated);
            EXPECT_EQ((config.*r.read)(), !gated);
            // Only the push switch is also kept on the server: one request carries the new value
            // as 1, and the session holds it too.
            if (r.section == 2 && signedIn) {
                EXPECT_TRUE(NetworkManager::manager().session()->isPushOnFaved()) << "kept in the session";
                EXPECT_EQ(callsTo("user/settings?"), 1u);
                EXPECT_NE(transport->lastCall().url().find("push_on_fav=1"), std::string::npos);
            }
            TearDown();
            SetUp();
        }
    }
    // The device's switches keep their values across logins and logouts.
    auto& config = KXConfigManager::sharedInstance();
    config.setPlaySoundForGoal(true);
    config.setShowHalfPankou(true);
    NetworkManager::manager().setSession(makeSession("1001"));
    NetworkManager::manager().setSession(nullptr);
    open();
    EXPECT_TRUE(switchAt(1, 0).isOn());
    EXPECT_TRUE(switchAt(3, 0).isOn());
}

// The push switch takes effect before the server answers, so a failed request has to undo three
// things: the stored value, the session's flag and the control. The last case leaves the screen
// before the answer arrives, and store and session must still be put back.
TEST_F(SettingsViewControllerTest, ARefusedPushSwitchPutsTheStoreTheSessionAndTheSwitchBack)
{
    struct Case {
        const char* name;
        Answer answer;
        bool leaveFirst;
        // "*" accepts any message that is not empty, for the case where the text comes from the
        // network error; the empty text belongs to the case where no screen is left to show one.
        std::string message;
    };
    const Case cases[] = {
        { "refused", Answer::file("user/settings@refused"), false, "设置保存失败，请稍后再试" },
        { "no network", Answer::failure(kit::URLError::NotConnectedToInternet), false, "*" },
        { "refused after the screen was left", Answer::file("user/settings@refused").after(1), true, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = makeSession("1001");
        NetworkManager::manager().setSession(session);
        KXConfigManager::sharedInstance().setPushOnlyForFaved(false);
        // The answer is registered before the tap, which sends the request.
        transport->on("user/settings", c.answer);
        open();
        ASSERT_TRUE(kit::ViewQuery::tap(switchAt(2, 0)));
        EXPECT_TRUE(session->isPushOnFaved()) << "set at once";
        // The pop and the reset drop the navigation controller's and the fixture's references. If
        // the weak pointer is still alive after that, something else, such as the pending
        // request's callback, owns the screen.
        std::weak_ptr<SettingsViewController> left = settings;
        if (c.leaveFirst) {
            root->navigationController()->popViewControllerAnimated(false);
            settings.reset();
            EXPECT_TRUE(left.expired()) << "the request does not hold the screen";
        }
        // The first settle() handles answers that are already due, the 1.5 seconds pass the
        // one-second delay of the last case, and the second settle() handles what became due
        // meanwhile. The HUD has to outlast this wait, as hudText() returns nothing once it is
        // hidden.
        settle();
        advance(1.5);
        settle();
        EXPECT_FALSE(KXConfigManager::sharedInstance().pushOnlyForFaved());
        EXPECT_FALSE(session->isPushOnFaved());
        // After an early leave the settings member is null, so neither the switch nor the HUD can
        // be read.
        if (!c.leaveFirst) {
            window->layoutIfNeeded();
            EXPECT_FALSE(switchAt(2, 0).isOn());
            if (c.message == "*")
                EXPECT_FALSE(hudText().empty()) << "the error's message";
            else
                EXPECT_EQ(hudText(), c.message);
        }
        TearDown();
        SetUp();
    }
}

// The screen stays open while the session changes twice and then ends, and the two favourites-only
// switches must follow each time without being opened again.
TEST_F(SettingsViewControllerTest, ALoginWhileOpenShowsTheNewUsersSwitches)
{
    auto& config = KXConfigManager::sharedInstance();
    open();
    EXPECT_FALSE(switchAt(1, 3).isOn());
    EXPECT_FALSE(switchAt(2, 0).isOn());
    auto session = makeSession("1002");
    // The push value travels with the session object, while the goal value below is written to the
    // store once this user is the current one.
    session->setIsPushOnFaved(true);
    NetworkManager::manager().setSession(session);
    config.setPlayOnlyForFaved(true);
    // A copy is a different object for the same user, so the session is replaced once more after
    // the store was written, and the open screen has a change to react to.
    NetworkManager::manager().setSession(session->copy());
    window->layoutIfNeeded();
    EXPECT_TRUE(switchAt(1, 3).isOn());
    EXPECT_TRUE(switchAt(2, 0).isOn());
    NetworkManager::manager().setSession(nullptr);
    window->layoutIfNeeded();
    EXPECT_FALSE(switchAt(1, 3).isOn());
    EXPECT_FALSE(switchAt(2, 0).isOn());
}

// Walks through the last section from top to bottom on one screen, popping each pushed screen so
// that the next tap starts from the settings again.
TEST_F(SettingsViewControllerTest, TheOtherRowsOpenAboutReviewPrivacyFeedbackAndShare)
{
    auto service = testsupport::testSettings();
    // The id has leading zeros on purpose: the review address below keeps the scheme and host, but
    // its id is 42, not 0042.
    service.appStoreURL = "itms-apps://store.example/app/id0042";
    ServiceSettings::setCurrent(service);
    open();

    tapRow(4, 0);
    auto* about = dynamic_cast<AboutUsViewController*>(top());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), kit::localizedString("setting_aboutus"));
    root->navigationController()->popViewControllerAnimated(false);

    tapRow(4, 1);
    EXPECT_EQ(kit::Application::sharedApplication().openedURLs(),
        std::vector<std::string> { "itms-apps://store.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=42" });

    tapRow(4, 2);
    auto* privacy = dynamic_cast<WebViewController*>(top());
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->URL(), WebViewController::privacyPageURL());
    EXPECT_EQ(privacy->title(), kit::localizedString("setting_privacy"));
    root->navigationController()->popViewControllerAnimated(false);

    // Feedback only for a signed-in user, and not logged.
    tapRow(4, 3);
    EXPECT_EQ(openers->opened, std::vector<std::string> { "login" });
    // The settings are still on top, so the login request did not push the feedback screen behind
    // it.
    EXPECT_EQ(top(), settings.get());
    NetworkManager::manager().setSession(makeSession("1001"));
    tapRow(4, 3);
    EXPECT_TRUE(dynamic_cast<FeedbackViewController*>(top()));
    root->navigationController()->popViewControllerAnimated(false);
    // Three events for five taps so far: neither feedback tap is logged, with or without a
    // session.
    EXPECT_EQ(events(), (std::vector<std::string> { "setting_aboutus", "setting_rateus", "setting_privacy" }));

    // The share sheet: the app's picture and three targets; QQ's messages carry the title apart.
    auto& sharing = kit::SharingKit::shared();
    sharing.setAppKey("app-key");
    sharing.configureQQ("qq-id", "qq-key", "https://www.kaxolin.invalid/");
    // Sina is not among the installed apps and is still offered below.
    sharing.setInstalledApps({ "qq", "qzone" });
    const auto title = kit::localizedString("setting_share_title");
    const auto detail = kit::localizedString("setting_share_detail");
    struct Case {
        const char* target;
        std::string text;
        std::string qqTitle;
    };
    // Sina's single text joins title, full stop, detail and link, and its separate titles stay
    // empty. QQ and Qzone get only the detail as text, and the title in fields of their own.
    const Case cases[] = {
        { "sina", title + "。" + detail + "https://www.kaxolin.invalid/", "" },
        { "qq", detail, title },
        { "qzone", detail, title },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        tapRow(4, 4);
        ASSERT_TRUE(sharing.isShareSheetShown());
        EXPECT_EQ(sharing.offeredTargets(), (std::vector<std::string> { "sina", "qq", "qzone" }));
        ASSERT_TRUE(sharing.pickTarget(c.target));
        // Requests pile up over the loop, so the last one belongs to the target just picked.
        const auto& shared = sharing.shareRequests().back();
        EXPECT_FALSE(shared.direct);
        EXPECT_EQ(shared.content.text, c.text);
        EXPECT_EQ(shared.content.qqTitle, c.qqTitle);
        EXPECT_EQ(shared.content.qzoneTitle, c.qqTitle);
        EXPECT_TRUE(shared.content.image);
    }
}

// On the desktop, where no sharing service or app store is reached: a share copies the text and
// the link to the clipboard and says so, and "rate us" says in the app's language that the store
// page cannot be opened here, not the store's address.
TEST_F(SettingsViewControllerTest, OnTheDesktopShareCopiesToTheClipboardAndRateSaysWhyNothingOpens)
{
    auto service = testsupport::testSettings();
    service.appStoreURL = "itms-apps://store.example/app/id0042";
    ServiceSettings::setCurrent(service);
    open();
    auto& sharing = kit::SharingKit::shared();
    sharing.configureQQ("qq-id", "qq-key", "https://www.kaxolin.invalid/");
    // Answers the sheet with a copy to the clipboard, so no target is picked and no sheet is left
    // open; the check after the loop relies on this.
    sharing.setSheetAnswer(kit::SharingKit::SheetAnswer::CopyToPasteboard);
    // Puts the system opener in place, whose refusal of the store address leads to the second
    // case's alert.
    kit::Application::sharedApplication().setURLOpener(&kit::SystemURLOpener::openURL);
    const std::string copied = kit::localizedString("setting_share_title") + "。" + kit::localizedString("setting_share_detail") + "https://www.kaxolin.invalid/";
    struct Case {
        long row;
        std::string title;
        std::string message;
        // No value means that the clipboard must stay empty, which differs from holding an empty
        // text.
        std::optional<std::string> pasteboard;
    } cases[] = {
        { 4, kit::localizedString("share_copied_title"), kit::format(kit::localizedString("share_copied_message"), { copied }), copied },
        { 1, kit::localizedString("open_url_refused_title"), kit::localizedString("open_url_store_message"), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The first case fills the clipboard; without this reset its text would still be there
        // when the second expects nothing.
        kit::TestHooks::resetPasteboard();
        tapRow(4, c.row);
        EXPECT_EQ(kit::Pasteboard::general().string(), c.pasteboard);
        auto alerts = kit::AlertView::visibleAlertViews();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), c.title);
        EXPECT_EQ(alerts[0]->message(), c.message);
        EXPECT_EQ(alerts[0]->message().value_or("").find("itms-apps"), std::string::npos) << "no store address";
        // Closing the alert is also preparation for the next case, which expects exactly one on
        // screen.
        alerts[0]->tapButtonAtIndex(0);
        advance(0.5);
        EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
    }
    EXPECT_FALSE(sharing.isShareSheetShown());
    // Two rows were tapped, but only the share counts as a request, recorded under the clipboard
    // as its target.
    ASSERT_EQ(sharing.shareRequests().size(), 1u);
    EXPECT_EQ(sharing.shareRequests()[0].target, kit::SharingKit::PasteboardTarget);
}

}
