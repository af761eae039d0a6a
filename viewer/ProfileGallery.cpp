/*
 * Builds the profile area's screens for the screen viewer: the me tab, account details,
 * transactions, messages, settings, feedback, the about page and the photo crop editor. Most
 * builders first write the shared state their screen reads, which is the session in
 * NetworkManager, the choices in KXConfigManager or the answers in SampleService, and then return
 * the controller in a navigation controller. That state outlives a screen, so a builder that
 * depends on a value sets it again. Scrolling and typing are posted to the main run loop and act
 * on a weakly held screen.
 */
#include "viewer/ProfileGallery.h"

#include "viewer/SampleService.h"

#include "community/TLImageEditViewController.h"
#include "kit/base/Json.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "profile/AboutUsViewController.h"
#include "profile/FeedbackViewController.h"
#include "profile/MyMessgeViewController.h"
#include "profile/MyProfileDetailInfoViewController.h"
#include "profile/MyProfileViewController.h"
#include "profile/SettingsViewController.h"
#include "profile/UserTransactionViewController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "ui/BaseNavigationController.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace {

// Chooses the session made by signInAs. User is the full sample account, and Guest, LongName and
// Unbound are edits of it; Nobody means no session at all.
enum class Who {
    Nobody,
    User,
    Guest,
    LongName,
    Unbound,
};

// A made-up session of the kind asked for.
void signInAs(Who who)
{
    if (who == Who::Nobody) {
        // The session is cleared explicitly, since the manager is shared and would otherwise keep
        // the user of a screen opened earlier.
        NetworkManager::manager().setSession(nullptr);
        return;
    }
    // The base account, which Who::User takes unchanged. The branches below alter this JSON before
    // it is parsed, so a field added here reaches the other signed-in kinds too unless they remove
    // it.
    kit::Json json { { "result", "ok" }, { "user_id", "1001" }, { "username", "松风观潮" }, { "mobile", "13800000000" }, { "email", "songfeng@example.org" },
        { "coin", 1280 }, { "is_qiandao_done", false }, { "has_unread_comment", 2 }, { "has_unread_notification", 0 },
        { "paihang", { { "week_yinglilv", "12.5" }, { "month_yinglilv", "-3.2" } } },
        { "access", { { "token", "sample-token" }, { "secret", "sample-secret" }, { "expires", 1900000000 } } } };
    if (who == Who::Guest) {
        json["username"] = "guest_5f1c2a";
        // The keys are erased, not set to empty strings, so the parsed session comes from an
        // answer that lacks them altogether.
        json.erase("mobile");
        json.erase("email");
        json["coin"] = 100;
        json["has_unread_comment"] = 0;
        json.erase("paihang");
    } else if (who == Who::LongName) {
        // Stretches the layout: a long name, a negative coin balance and the is_qiandao_done flag
        // turned on.
        json["username"] = "一位名字非常非常长的老球迷来自北岚湾";
        json["is_qiandao_done"] = true;
        json["coin"] = -20;
    } else if (who == Who::Unbound) {
        // Lacks mobile and email like the guest, but keeps the ordinary name, coins, unread counts
        // and "paihang" values.
        json.erase("mobile");
        json.erase("email");
    }
    NetworkManager::manager().setSession(ResUserSession::initWithDictionary(json));
}

// The me tab for the given kind of user. The session is in place before the controller is
// constructed, so even its constructor would find the right one.
std::shared_ptr<kit::ViewController> meTab(Who who)
{
    signInAs(who);
    return std::make_shared<BaseNavigationController>(std::make_shared<MyProfileViewController>());
}

// The account page, which is given its title here. It is opened with signed-in kinds only, User
// and Unbound.
std::shared_ptr<kit::ViewController> accountDetails(Who who)
{
    signInAs(who);
    auto details = std::make_shared<MyProfileDetailInfoViewController>(kit::TableViewStyle::Grouped);
    details->setTitle(kit::localizedString("account_info"));
    return std::make_shared<BaseNavigationController>(details);
}

std::shared_ptr<kit::ViewController> transactions()
{
    signInAs(Who::User);
    return std::make_shared<BaseNavigationController>(std::make_shared<UserTransactionViewController>(kit::TableViewStyle::Plain));
}

// The messages page with the unread counts given, its two boxes answered from `comments` and
// `notifications`.
std::shared_ptr<kit::ViewController> messages(int64_t unreadComments, int64_t unreadNotifications, const char* comments, const char* notifications)
{
    signInAs(Who::User);
    // Dereferencing is valid because signInAs(Who::User) has just set a session; with Who::Nobody
    // this pointer would be null. The counts are written after signing in, as a new session starts
    // from 2 unread comments and 0 notifications.
    auto& session = *NetworkManager::manager().session();
    session.setUnreadCommentCount(unreadComments);
    session.setUnreadNotificationCount(unreadNotifications);
    // The boxes' contents are chosen separately from the unread counts, so the two need not agree:
    // one screen shows 0 unread comments over a filled comment box.
    SampleService::answerInTurn("user/notification/comment", { comments });
    SampleService::answerInTurn("user/notification", { notifications });
    return std::make_shared<BaseNavigationController>(std::make_shared<MyMessgeViewController>());
}

// A landscape photo of soft stripes, as a camera might give one.
std::shared_ptr<const kit::Image> samplePhoto()
{
    kit::Image::Bitmap bitmap;
    bitmap.width = 1280;
    bitmap.height = 960;
    // Four bytes for each pixel: 1280 * 960 * 4 is 4,915,200 bytes.
    bitmap.rgba.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            auto* pixel = bitmap.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)) * 4;
            // Goes smoothly between 0 and 1. As x and y both feed the sine, the stripes run
            // diagonally, and they repeat about every 377 pixels across (60 * 2 pi) and 565 down.
            const double wave = 0.5 + 0.5 * std::sin(x / 60.0 + y / 90.0);
            // With the wave between 0 and 1, red stays within 40 to 160, green within 110 to 190
            // and blue within 90 to 150. They all fit a byte, so no clamp is needed before the
            // casts; wider factors would need one.
            pixel[0] = static_cast<uint8_t>(40 + 120 * wave);
            pixel[1] = static_cast<uint8_t>(110 + 80 * (1 - wave));
            pixel[2] = static_cast<uint8_t>(90 + 60 * wave);
            pixel[3] = 255;
        }
    }
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

// The crop editor on the drawn photo. It leaves the session alone, and the image is set before the
// editor is handed over to be shown.
std::shared_ptr<kit::ViewController> cropEditor()
{
    auto editor = std::make_shared<TLImageEditViewController>();
    editor->setImage(samplePhoto());
    return std::make_shared<BaseNavigationController>(editor);
}

// The settings of a user who sorts by league, hears goals without the banner, is alerted and pushed
// only for favourite matches and shows the half-time lines; or of nobody logged in.
std::shared_ptr<kit::ViewController> settings(Who who)
{
    signInAs(who);
    // These choices are written to the shared configuration before the settings screen is made, so
    // its switches can start from them. They remain there after the screen closes.
    auto& config = KXConfigManager::sharedInstance();
    config.setRaceSortBy(RaceSortOrder::ByLeague);
    config.setPlaySoundForGoal(true);
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(false);
    config.setShowHalfPankou(true);
    // The two favourites-only choices are written for a signed-in user alone; with nobody logged
    // in they are left as they stand.
    if (who != Who::Nobody) {
        config.setPlayOnlyForFaved(true);
        config.setPushOnlyForFaved(true);
    }
    auto screen = std::make_shared<SettingsViewController>(kit::TableViewStyle::Grouped);
    screen->setTitle(kit::localizedString("settings"));
    return std::make_shared<BaseNavigationController>(screen);
}

// A new user's settings, as start-up writes them on the first run.
std::shared_ptr<kit::ViewController> firstRunSettings()
{
    signInAs(Who::Nobody);
    auto& config = KXConfigManager::sharedInstance();
    // Differs from settings() in sorting by time and in having the goal banner on.
    config.setRaceSortBy(RaceSortOrder::ByTime);
    config.setPlaySoundForGoal(true);
    config.setPlayVibrateForGoal(true);
    config.setPlayNoticeViewForGoal(true);
    auto screen = std::make_shared<SettingsViewController>(kit::TableViewStyle::Grouped);
    screen->setTitle(kit::localizedString("settings"));
    return std::make_shared<BaseNavigationController>(screen);
}

// The settings scrolled down to their last section (about, review, privacy, feedback, share).
std::shared_ptr<kit::ViewController> settingsBelow()
{
    // The static casts rest on settings() returning a navigation controller with a
    // SettingsViewController at its root. If that changes, these lines must change with it, as a
    // static cast does not check the type.
    auto navigation = std::static_pointer_cast<kit::NavigationController>(settings(Who::User));
    auto screen = std::static_pointer_cast<SettingsViewController>(navigation->viewControllers().front());
    kit::RunLoop::main().post([weak = std::weak_ptr<SettingsViewController>(screen)] {
        // Rows count from 0, so row 4 is the fifth and last of the section, share. Aligning it to
        // the bottom brings the rows above it into view as well.
        if (auto shown = weak.lock())
            shown->tableView().scrollToRowAtIndexPath(kit::IndexPath::forRow(4, SettingsViewController::OtherSection), kit::TableViewScrollPosition::Bottom, false);
    });
    return navigation;
}

// The feedback screen as the settings push it, with a text written once it shows, or empty with its
// placeholder.
std::shared_ptr<kit::ViewController> feedback(bool written)
{
    // Starts from the settings navigation, so the feedback screen lies over its real parent and
    // has somewhere to go back to.
    auto navigation = std::static_pointer_cast<kit::NavigationController>(settings(Who::User));
    auto screen = std::make_shared<FeedbackViewController>();
    navigation->pushViewController(screen, false);
    if (written) {
        // The text is inserted on a later turn, after the navigation controller has been returned,
        // and focus is taken first, as when a person types. Without `written` nothing is posted
        // and the placeholder stays.
        kit::RunLoop::main().post([weak = std::weak_ptr<FeedbackViewController>(screen)] {
            if (auto shown = weak.lock()) {
                auto& textView = shown->textViewInputView()->textView();
                textView.becomeFirstResponder();
                textView.insertText("比分页的进球提醒很及时，希望能在赛程里加上按球队筛选。\n另外夜间看球时界面有点亮，能否加一个深色主题？");
            }
        });
    }
    return navigation;
}

// The about page, built without touching the session or the configuration.
std::shared_ptr<kit::ViewController> about()
{
    auto screen = std::make_shared<AboutUsViewController>();
    screen->setTitle(kit::localizedString("setting_aboutus"));
    return std::make_shared<BaseNavigationController>(screen);
}

}

// Each lambda builds a new controller when it is called, so the session and configuration changes
// above happen at opening time and not while the names are registered.
void ProfileGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("profile.me.logged_out", [] { return meTab(Who::Nobody); });
    viewer.addScreen("profile.me.user", [] { return meTab(Who::User); });
    viewer.addScreen("profile.me.guest", [] { return meTab(Who::Guest); });
    viewer.addScreen("profile.me.long_name", [] { return meTab(Who::LongName); });
    viewer.addScreen("profile.account", [] { return accountDetails(Who::User); });
    viewer.addScreen("profile.account.unbound", [] { return accountDetails(Who::Unbound); });
    viewer.addScreen("profile.transactions", [] { return transactions(); });
    viewer.addScreen("profile.crop_editor", [] { return cropEditor(); });
    viewer.addScreen("profile.settings", [] { return settings(Who::User); });
    viewer.addScreen("profile.settings.logged_out", [] { return settings(Who::Nobody); });
    viewer.addScreen("profile.settings.first_run", [] { return firstRunSettings(); });
    viewer.addScreen("profile.settings.other", [] { return settingsBelow(); });
    viewer.addScreen("profile.feedback", [] { return feedback(true); });
    viewer.addScreen("profile.feedback.empty", [] { return feedback(false); });
    viewer.addScreen("profile.about", [] { return about(); });
    // The unread counts decide what differs between this screen and the next, since both use the
    // same two answers: 2 and 135 here, 0 and 7 there.
    viewer.addScreen("profile.messages.replies", [] { return messages(2, 135, "user/notification/comment", "user/notification"); });
    viewer.addScreen("profile.messages.notifications", [] { return messages(0, 7, "user/notification/comment", "user/notification"); });
    viewer.addScreen("profile.messages.empty", [] { return messages(0, 0, "user/notification/comment@empty", "user/notification@empty"); });
}
