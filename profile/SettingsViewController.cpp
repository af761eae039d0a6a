/*
 * Builds the settings list from fixed tables that map a section and row to a title, an analytics
 * event and a stored value, and carries out the user's choices. Switches are filled from
 * KXConfigManager; the match order comes from m_sortBy, a copy read in viewDidLoad. Input arrives
 * two ways: a tap through didSelectRowAtIndexPath, a flipped switch through the cell's delegate
 * call. A new order is stored and both order rows are reloaded, while a local switch is just
 * written, since it already shows its new state. The push switch is also sent to the server, and
 * the failure callback undoes the write.
 */
#include "profile/SettingsViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableViewCell.h"
#include "profile/AboutUsViewController.h"
#include "profile/FeedbackViewController.h"
#include "profile/SettingTableViewHeaderFooterView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/requests/ReqUserSettings.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/WebViewController.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr const char* CellIdentifier = "SettingsTableViewCellReuseIdentifier";
constexpr const char* SwitchCellIdentifier = "SettingsSwitchTableViewCellReuseIdentifier";
constexpr const char* HeaderIdentifier = "SettingsTableViewHeaderReuseIdentifier";
constexpr const char* SettingsPageNameKey = "settings";
constexpr double SettingsRowHeight = 44;
constexpr double SettingsHeaderHeight = 30;
constexpr double SettingsFooterHeight = 10;
constexpr double SettingsTextFontSize = 13;
constexpr double HeaderFontSize = 11;
constexpr double SwitchRowLeftMargin = 15;
constexpr const char* CheckmarkImage = "Checkmark";
constexpr const char* SettingsArrowImage = "arrow_normal";

// Indexed by section number, so the keys stand in the order of the Section enum.
constexpr std::array<const char*, 5> HeaderKeys { "race_sort_by", "settings_shot", "settings_push", "settings_display", "settings_other" };
// Also indexed by section. The counts must agree with OrderRows, with the SwitchRows entries of
// each section and with OtherRowKeys, because cellForRowAtIndexPath indexes those tables by row
// without a check. Were the alert section given 5 rows with no new SwitchRows entry, its row 4
// would fall through to OtherRowKeys[4] and show the share title.
constexpr std::array<long, 5> RowCounts { 2, 4, 1, 1, 5 };

struct OrderRow {
    const char* titleKey;
    const char* event;
    RaceSortOrder order;
};
// The position here is the row number in the list. chooseOrder relies on it too: it takes index 0
// for ByTime and index 1 otherwise, and reloads rows 0 and 1.
constexpr std::array<OrderRow, 2> OrderRows { {
    { "race_sort_by_time", "race_sort_by_time", RaceSortOrder::ByTime },
    { "race_sort_by_league", "race_sort_by_league", RaceSortOrder::ByLeague },
} };

enum class SwitchAction {
    // Written to the settings store.
    Store,
    // Written to the settings store; needs a session.
    StoreSignedIn,
    // Written to the session and sent to the server; needs a session.
    Server,
};
// Ties one switch to its place in the list and to the store. The two member pointers let the same
// code read and write different settings, so a further switch that is merely stored needs an entry
// here and a higher row count, but no new branch.
struct SwitchRow {
    long section;
    long row;
    const char* titleKey;
    const char* event;
    bool (KXConfigManager::*read)() const;
    void (KXConfigManager::*write)(bool);
    SwitchAction action;
};
constexpr std::array<SwitchRow, 6> SwitchRows { {
    { SettingsViewController::AlertSection, 0, "settings_goal_voice", "setting_goal_sound", &KXConfigManager::playSoundForGoal, &KXConfigManager::setPlaySoundForGoal, SwitchAction::Store },
    { SettingsViewController::AlertSection, 1, "settings_goal_vibrate", "setting_goal_vibrate", &KXConfigManager::playVibrateForGoal, &KXConfigManager::setPlayVibrateForGoal, SwitchAction::Store },
    { SettingsViewController::AlertSection, 2, "settings_goal_notice", "setting_goal_noticeview", &KXConfigManager::playNoticeViewForGoal, &KXConfigManager::setPlayNoticeViewForGoal, SwitchAction::Store },
    { SettingsViewController::AlertSection, 3, "settings_goal_only_faved", "setting_goal_faved", &KXConfigManager::playOnlyForFaved, &KXConfigManager::setPlayOnlyForFaved, SwitchAction::StoreSignedIn },
    { SettingsViewController::PushSection, 0, "settings_push_only_faved", "setting_push_faved", &KXConfigManager::pushOnlyForFaved, &KXConfigManager::setPushOnlyForFaved, SwitchAction::Server },
    { SettingsViewController::DisplaySection, 0, "settings_display_half", "setting_display_half", &KXConfigManager::showHalfPankou, &KXConfigManager::setShowHalfPankou, SwitchAction::Store },
} };

// Finds a switch by section and row together; null means that the row is not a switch. The pointer
// leads into the constant table, so it stays valid for as long as the program runs.
const SwitchRow* switchRowAt(const kit::IndexPath& indexPath)
{
    for (const auto& row : SwitchRows) {
        if (row.section == indexPath.section && row.row == indexPath.row)
            return &row;
    }
    return nullptr;
}

// These values are both the row numbers in the last section and the indexes into OtherRowKeys, so
// the two must be reordered together.
enum OtherRow : long {
    AboutRow = 0,
    RateRow = 1,
    PrivacyRow = 2,
    FeedbackRow = 3,
    ShareRow = 4,
};
// Each key gives the row its title. For the about, rate and privacy rows openOtherRow also sends
// it as the analytics event, so renaming one of those keys changes the reported event as well.
constexpr std::array<const char*, 5> OtherRowKeys { "setting_aboutus", "setting_rateus", "setting_privacy", "setting_feedback", "setting_share" };

// The share sheet: its picture and targets, and the text's format (title, the ideographic full
// stop, the detail, the web site's address).
constexpr const char* ShareImage = "share_appicon";
constexpr const char* ShareTitleKey = "setting_share_title";
constexpr const char* ShareDetailKey = "setting_share_detail";
constexpr const char* ShareFormat = "%@。%@%@";
const std::vector<std::string> ShareTargets { "sina", "qq", "qzone" };

// The store's write-a-review page of the app, on the store host of the app's store page and with
// its store id ("…/app/id<digits>"); none when the store page gives neither.
constexpr const char* ReviewFormat = "itms-apps://%@/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=%@";

std::optional<std::string> storeReviewURL()
{
    // A local copy, which must outlive the digits view below, as that view points into its
    // characters.
    const std::string store = ServiceSettings::current().appStoreURL;
    auto schemeEnd = store.find("://");
    if (schemeEnd == std::string::npos)
        return std::nullopt;
    auto hostStart = schemeEnd + 3;
    auto hostEnd = store.find('/', hostStart);
    // Searches from the end, so the last \"/id\" counts. For a path ending in \"/id123\" it gives
    // the position of the slash, and the digits begin three characters later.
    auto idStart = store.rfind("/id");
    // Refuses an address with no path or an empty host. The last test matters when the host itself
    // begins with \"id\": the match may then be the second slash of \"://\" plus the start of the
    // host, which lies before hostEnd.
    if (hostEnd == std::string::npos || hostEnd == hostStart || idStart == std::string::npos || idStart < hostEnd)
        return std::nullopt;
    std::string_view digits(store.data() + idStart + 3, store.size() - idStart - 3);
    uint64_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The rest of the address must be digits to its very end: \"123\" passes, while \"123?x=1\"
    // stops at the question mark and \"\" has nothing to parse. A number too large for 64 bits
    // sets the error and is refused too.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    // The id is printed from the parsed number, so \"00123\" becomes \"123\".
    return kit::format(ReviewFormat, { store.substr(hostStart, hostEnd - hostStart), std::to_string(id) });
}

bool hasSession()
{
    return NetworkManager::manager().session() != nullptr;
}

}

SettingsViewController::SettingsViewController(kit::TableViewStyle style)
    : BaseTableViewController(style)
{
}

SettingsViewController::~SettingsViewController() = default;

// The cell and header classes are registered before the reload, since the data source methods
// dequeue them by these identifiers.
void SettingsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(SettingsPageNameKey));
    auto& table = tableView();
    table.registerClass<kit::TableViewCell>(CellIdentifier);
    table.registerClass<SettingSwitchTableViewCell>(SwitchCellIdentifier);
    table.registerClass<SettingTableViewHeaderFooterView>(HeaderIdentifier);
    // Read before the reload so that the right row gets its checkmark. It replaces whatever
    // setSortBy put there before the view was loaded, and later changes to the store do not reach
    // this copy by themselves.
    m_sortBy = KXConfigManager::sharedInstance().raceSortBy();
    // The favourites-only switches show the user's own values: those of whoever logs in, and off
    // once nobody is logged in.
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { didUserLogin(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { didUserLogin(); });
    table.reloadData();
}

// Serves both login and logout: rebuilding the rows makes the switches read the store and
// hasSession again. m_sortBy is left as it is.
void SettingsViewController::didUserLogin()
{
    tableView().reloadData();
}

long SettingsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(RowCounts.size());
}

long SettingsViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    // A section outside the table has no rows, which also keeps the index within RowCounts.
    return section >= 0 && section < static_cast<long>(RowCounts.size()) ? RowCounts[static_cast<size_t>(section)] : 0;
}

double SettingsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return SettingsRowHeight;
}

double SettingsViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return SettingsHeaderHeight;
}

double SettingsViewController::heightForFooterInSection(kit::TableView&, long)
{
    return SettingsFooterHeight;
}

// Picks one of three kinds of row: a switch if switchRowAt knows the place, an order row in the
// first section, and otherwise a row that opens something. Order rows and opening rows share one
// reuse identifier, so both branches set text, colour and accessory afresh; a value left out could
// show through from the row the cell served before.
std::shared_ptr<kit::TableViewCell> SettingsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& config = KXConfigManager::sharedInstance();
    std::shared_ptr<kit::TableViewCell> cell;
    if (const auto* row = switchRowAt(indexPath)) {
        auto switchCell = table.dequeueReusableCellWithIdentifier<SettingSwitchTableViewCell>(SwitchCellIdentifier, indexPath);
        switchCell->setLeftMargin(SwitchRowLeftMargin);
        switchCell->setDelegate(sharedAs<SettingsViewController>());
        // Nobody logged in: the per-user switches read off.
        bool on = (config.*row->read)() && (row->action == SwitchAction::Store || hasSession());
        // With no session, a favourites switch stored as on gives true && (false || false), so it
        // shows off. The stored value itself is not touched.
        switchCell->switchButton().setOn(on, false);
        switchCell->textLabel()->setText(kit::localizedString(row->titleKey));
        switchCell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
        switchCell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        // The this-> is needed because the local variable cell hides the method of the same name.
        // Passing false clears the accessory view.
        this->cell(*switchCell, false);
        cell = switchCell;
    } else {
        cell = table.dequeueReusableCellWithIdentifier(CellIdentifier, indexPath);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Default);
        if (indexPath.section == OrderSection) {
            const auto& order = OrderRows[static_cast<size_t>(indexPath.row)];
            // Compared with the screen's copy, not with the store, so m_sortBy has to be up to
            // date before an order row is reloaded.
            bool chosen = order.order == m_sortBy;
            cell->textLabel()->setText(kit::localizedString(order.titleKey));
            cell->textLabel()->setTextColor(chosen ? ColorAdditional::textGreenColor() : ColorAdditional::textBlackColor());
            this->cell(*cell, chosen);
        } else {
            // Takes whatever is neither a switch nor an order row; the row counts keep the index
            // between 0 and 4.
            cell->textLabel()->setText(kit::localizedString(OtherRowKeys[static_cast<size_t>(indexPath.row)]));
            cell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
            cell->setAccessoryView(ImageViewAdditional::imageViewWithImageNamed(SettingsArrowImage));
        }
    }
    cell->setBackgroundColor(kit::Color::whiteColor());
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(SettingsTextFontSize));
    cell->setNeedsLayout();
    return cell;
}

void SettingsViewController::cell(kit::TableViewCell& cell, bool didSelected)
{
    if (didSelected)
        cell.setAccessoryView(ImageViewAdditional::imageViewWithImageNamed(CheckmarkImage));
    else
        cell.setAccessoryView(nullptr);
}

std::shared_ptr<kit::View> SettingsViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    if (section < 0 || section >= static_cast<long>(HeaderKeys.size()))
        return nullptr;
    auto header = std::dynamic_pointer_cast<SettingTableViewHeaderFooterView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    if (!header)
        return nullptr;
    header->contentView()->setBackgroundColor(kit::Color::clearColor());
    auto& label = *header->leagueNameLabel();
    label.setFont(FontAdditional::defaultBoldFontWithSize(HeaderFontSize));
    label.setText(kit::localizedString(HeaderKeys[static_cast<size_t>(section)]));
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::View> SettingsViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

// Acts on the first and last sections alone. A tap on a switch row outside its switch is just
// deselected, as those settings change through settingSwitchTableViewCellSwitchButtonClicked.
void SettingsViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == OrderSection && indexPath.row >= 0 && indexPath.row < static_cast<long>(OrderRows.size()))
        chooseOrder(OrderRows[static_cast<size_t>(indexPath.row)].order);
    else if (indexPath.section == OtherSection)
        openOtherRow(indexPath.row);
}

// Choosing the order already in force sends no event, but still passes through the store call and
// the reload, both of which then leave the choice as it was.
void SettingsViewController::chooseOrder(RaceSortOrder order)
{
    if (order != m_sortBy) {
        m_sortBy = order;
        kit::AnalyticsReporter::shared().event(OrderRows[order == RaceSortOrder::ByTime ? 0 : 1].event);
    }
    // The store tells the match lists only when the order it holds changes.
    KXConfigManager::sharedInstance().setRaceSortBy(m_sortBy);
    // Both rows are reloaded since one loses the mark and the other gains it. Going from time to
    // league, row 0 turns black without a checkmark and row 1 turns green with one. m_sortBy must
    // be set by now, because the cells compare against it.
    tableView().reloadRowsAtIndexPaths({ kit::IndexPath::forRow(0, OrderSection), kit::IndexPath::forRow(1, OrderSection) }, kit::TableViewRowAnimation::None);
}

// Runs after the switch has flipped, so isOn is the value the user wants and !on the one before.
// The cell is traced back to its table entry through its present index path; if the table no
// longer places it, or the place holds no switch, nothing is changed.
void SettingsViewController::settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    if (!indexPath)
        return;
    const auto* row = switchRowAt(*indexPath);
    if (!row)
        return;
    // Reported before the login check, so attempts turned away there are counted as well.
    kit::AnalyticsReporter::shared().event(row->event);
    const bool on = cell.switchButton().isOn();
    // Rows that are merely stored skip the gate, as the left side of the test is already false for
    // them. For the others, a user who turns the switch on without a session has on = true, and
    // the switch is set back to false.
    if (row->action != SwitchAction::Store && !AccountGates::loginGate()) {
        // The change is dropped: the switch goes back, nothing is written.
        cell.switchButton().setOn(!on, false);
        return;
    }
    // Has to come after the gate, since this path writes to the session. It returns early because
    // applyPushOnlyForFaved does its own writing.
    if (row->action == SwitchAction::Server) {
        applyPushOnlyForFaved(on, *indexPath);
        return;
    }
    (KXConfigManager::sharedInstance().*row->write)(on);
}

void SettingsViewController::applyPushOnlyForFaved(bool on, const kit::IndexPath& indexPath)
{
    // Stored in the session at once; put back when the server refuses it.
    KXConfigManager::sharedInstance().setPushOnlyForFaved(on);
    // Sends the value read back from the store rather than the argument, so the server gets what
    // the store now holds. The progress display started here is ended by the callbacks of the
    // request.
    sharedHudWithOperation(sendPushOnlyForFaved(KXConfigManager::sharedInstance().pushOnlyForFaved(), indexPath));
}

// Sends the value and deals with the answer in two callbacks. Success just hides the progress
// display, as the store was written beforehand. Failure writes the opposite: if the user turned
// the switch on, on is true, the store goes back to false and the reloaded row shows off. The
// callbacks hold the screen weakly, so a request under way does not keep it alive, and they must
// lock the pointer before touching it.
std::shared_ptr<kit::HttpOperation> SettingsViewController::sendPushOnlyForFaved(bool on, const kit::IndexPath& indexPath)
{
    auto request = std::make_shared<ReqUserSettings>();
    request->setIsPushOnFav(on);
    std::weak_ptr<SettingsViewController> weakSelf = sharedAs<SettingsViewController>();
    return request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock())
                self->hideHud();
        },
        [weakSelf, on, indexPath](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            // The old value goes back whether or not the screen is still there: into the store and
            // the stored session, then into the row, which shows the store's value.
            KXConfigManager::sharedInstance().setPushOnlyForFaved(!on);
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (outcome.error())
                self->sharedHudWithError(outcome);
            else
                self->hideHud();
            // Comes after the store was put back, because the rebuilt cell takes its state from
            // there; in the reverse order it would show the refused value again.
            self->tableView().reloadRowsAtIndexPaths({ indexPath }, kit::TableViewRowAnimation::None);
        });
}

// The about, privacy and feedback pages are pushed and need a navigation controller, which may be
// null here. Rating and sharing work without one.
void SettingsViewController::openOtherRow(long row)
{
    auto* navigation = navigationController();
    auto& analytics = kit::AnalyticsReporter::shared();
    switch (row) {
    case AboutRow: {
        analytics.event(OtherRowKeys[AboutRow]);
        if (!navigation)
            return;
        auto about = std::make_shared<AboutUsViewController>();
        about->setTitle(kit::localizedString(OtherRowKeys[AboutRow]));
        navigation->pushViewController(about, true);
        break;
    }
    case RateRow:
        analytics.event(OtherRowKeys[RateRow]);
        // Without a usable store address the tap is reported and nothing opens.
        if (auto url = storeReviewURL())
            kit::Application::sharedApplication().openURL(*url);
        break;
    case PrivacyRow: {
        analytics.event(OtherRowKeys[PrivacyRow]);
        auto url = WebViewController::privacyPageURL();
        auto page = WebViewController::initWithURL(url);
        // Also taken when the page exists but there is no navigation controller to push it on; the
        // address then goes to the system just the same.
        if (!page || !navigation) {
            // A page the in-app browser does not show goes to the system.
            if (!url.empty())
                kit::Application::sharedApplication().openURL(url);
            return;
        }
        page->setTitle(kit::localizedString(OtherRowKeys[PrivacyRow]));
        navigation->pushViewController(page, true);
        break;
    }
    case FeedbackRow:
        // The gate is asked first, so it runs even with no navigation controller. When it refuses,
        // this call ends and the feedback page is not pushed.
        if (!AccountGates::loginGate() || !navigation)
            return;
        navigation->pushViewController(std::make_shared<FeedbackViewController>(), true);
        break;
    case ShareRow:
        shareApp();
        break;
    default:
        break;
    }
}

// Hands over the picture and the targets; the words are filled in by willShareTo once the target
// is known. The controller goes in twice, as the presenting screen and, through a shared pointer,
// as the delegate.
void SettingsViewController::shareApp()
{
    auto& sharing = kit::SharingKit::shared();
    sharing.presentShareSheet(this, sharing.appKey(), std::nullopt, kit::Image::imageNamed(ShareImage), ShareTargets,
        std::static_pointer_cast<kit::ShareSheetDelegate>(sharedAs<SettingsViewController>()));
}

bool SettingsViewController::shouldShareDirectly(const std::string&)
{
    return false;
}

// Builds the general text first and then replaces it for the two QQ targets. With title T, detail
// D and link L, \"sina\" gets \"T。DL\", while \"qq\" and \"qzone\" get D as text and T as title.
// If no link is set, an empty string takes its place and the general text ends with the detail.
void SettingsViewController::willShareTo(const std::string& target, kit::ShareContent& content)
{
    const auto title = kit::localizedString(ShareTitleKey);
    const auto detail = kit::localizedString(ShareDetailKey);
    content.text = kit::format(ShareFormat, { title, detail, kit::SharingKit::shared().qqURL().value_or("") });
    if (target == "qq" || target == "qzone") {
        // The QQ messages carry the title and the link apart; their text is the detail alone.
        content.qqTitle = title;
        content.qzoneTitle = title;
        content.text = detail;
    }
}
