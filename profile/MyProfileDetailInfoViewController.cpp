/*
 * Shows the signed-in user's account data in three fixed sections and starts the changes that can
 * be made to it. No copy of the data is kept: cells read NetworkManager's session while they are
 * being made, so a redraw is a plain reloadData(), set off by the session notifications. Row taps
 * arrive in didSelectRowAtIndexPath, while the buttons inside the binding rows call their own
 * actions. The forms are reached through the current SignInOpener, and nothing opens when there is
 * none. Signing out sends a request and leaves the screen only after it succeeds.
 */
#include "profile/MyProfileDetailInfoViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "profile/GuestBandTipsTableViewCell.h"
#include "profile/SubTitleTableViewCell.h"
#include "profile/TextCenterTableViewCell.h"
#include "profile/UserTransactionViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogout.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/SignInOpener.h"

namespace {

// These numbers are the table's own section and row indexes, so their order is the order on
// screen. numberOfRowsInSection and cellForRowAtIndexPath both rely on them and have to change
// with them.
constexpr long AccountSection = 0;
constexpr long SecuritySection = 1;
constexpr long SignOutSection = 2;
constexpr long UserNameRow = 0;
constexpr long MobileRow = 1;
constexpr long EmailRow = 2;
constexpr long ChangePasswordRow = 0;
constexpr long TransactionsRow = 1;
constexpr double RowHeight = 44;
constexpr double SectionGap = 10;
constexpr double TableHeaderHeight = 10;
constexpr double BandLeftMargin = 10;
constexpr double TextFontSize = 13;
constexpr const char* DetailColor = "9FA3A2";
constexpr const char* ArrowImage = "arrow_normal";
constexpr const char* PageNameKey = "account_info";

}

MyProfileDetailInfoViewController::MyProfileDetailInfoViewController(kit::TableViewStyle style)
    : BaseTableViewController(style)
{
}

void MyProfileDetailInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(PageNameKey));
    tableView().setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), TableHeaderHeight }));
    // No photo is shown here. The notification is used as a sign that the session has changed, so
    // the name, mobile and e-mail rows must be read again.
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { updateUserInfo(); });
    // A logout made elsewhere (an expired session, another screen) shows here too.
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { updateUserInfo(); });
    tableView().reloadData();
}

void MyProfileDetailInfoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // The screen this one was opened from may have hidden the bar, and without it there would be
    // no title or way back, so it is shown on each appearance.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void MyProfileDetailInfoViewController::updateUserInfo()
{
    // Before the view is loaded there is no table to refresh, and viewDidLoad reloads it anyway,
    // so a notification that comes too early loses nothing.
    if (isViewLoaded())
        tableView().reloadData();
}

void MyProfileDetailInfoViewController::bandButtonClick(kit::Control*)
{
    // Both the navigation controller and the opener may be absent; the tap then does nothing. The
    // control argument is not used, which lets didSelectRowAtIndexPath call this with nullptr.
    auto* navigation = navigationController();
    if (auto* signIn = ScreenOpener<SignInOpener>::current(); signIn && navigation)
        signIn->openGuestBinding(*navigation);
}

void MyProfileDetailInfoViewController::bandMobileClick(kit::Control*)
{
    auto* navigation = navigationController();
    if (auto* signIn = ScreenOpener<SignInOpener>::current(); signIn && navigation)
        signIn->openBindMobile(*navigation);
}

void MyProfileDetailInfoViewController::bandEmailClick(kit::Control*)
{
    auto* navigation = navigationController();
    if (auto* signIn = ScreenOpener<SignInOpener>::current(); signIn && navigation)
        signIn->openBindEmail(*navigation);
}

void MyProfileDetailInfoViewController::signOutButtonClick(kit::Control*)
{
    // Nobody to sign out (the session ended elsewhere): nothing is sent.
    if (!NetworkManager::manager().session())
        return;
    // The callbacks hold the screen weakly, so a pending logout does not keep it alive. If the
    // screen has gone by the time the answer comes, the answer is dropped here.
    std::weak_ptr<MyProfileDetailInfoViewController> weakSelf = sharedAs<MyProfileDetailInfoViewController>();
    auto request = std::make_shared<ReqLogout>();
    auto operation = request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock()) {
                // The spinner goes first, because the next call leaves the screen it is shown on.
                self->hideHud();
                self->navigationBackAction(nullptr);
            }
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            // After a failure the screen stays open with the error shown, so the user can try
            // again.
            if (auto self = weakSelf.lock())
                self->sharedHudWithError(outcome, [] {});
        });
    sharedHudWithOperation(operation);
}

long MyProfileDetailInfoViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return 3;
}

long MyProfileDetailInfoViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    switch (section) {
    case AccountSection:
        // EmailRow is the last account row, so the count is its index plus one: 2 + 1 = 3. A row
        // added after it has to take its place here.
        return EmailRow + 1;
    case SecuritySection:
        // The password row and the transactions row, indexes 0 and 1.
        return 2;
    case SignOutSection:
        return 1;
    default:
        return 0;
    }
}

std::shared_ptr<kit::TableViewCell> MyProfileDetailInfoViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    const auto& session = NetworkManager::manager().session();
    // An empty number counts as missing: a session with mobile "" gets the row with the binding
    // button, just like one with no mobile at all.
    const bool hasMobile = session && session->mobile() && !session->mobile()->empty();
    // The test is isRealEmail() and not whether an address is present, so an address the session
    // does not regard as real still leads to the binding row.
    const bool hasEmail = session && session->isRealEmail();
    std::shared_ptr<kit::TableViewCell> cell;
    // Makes a title and detail row. Every property that differs between rows is set in both
    // directions, because the cell may be a reused one: a former password row drawn again as the
    // user name must lose its arrow and its highlight.
    auto plainRow = [&table](const char* titleKey, std::optional<std::string> detail, bool arrow) {
        auto row = table.dequeueReusableCellWithIdentifier(CellIdentifier);
        if (!row)
            row = std::make_shared<SubTitleTableViewCell>(kit::TableViewCellStyle::Value1, CellIdentifier);
        row->textLabel()->setText(kit::localizedString(titleKey));
        row->detailTextLabel()->setText(std::move(detail));
        row->setAccessoryView(arrow ? ImageViewAdditional::imageViewWithImageNamed(ArrowImage) : nullptr);
        row->setSelectionStyle(arrow ? kit::TableViewCellSelectionStyle::Default : kit::TableViewCellSelectionStyle::None);
        return row;
    };
    // Makes a row for a missing mobile or e-mail, with a button that opens the matching form. The
    // row itself cannot be highlighted, as only its button acts.
    auto bandRow = [this, &table](const char* titleKey, const char* detailKey, void (MyProfileDetailInfoViewController::*action)(kit::Control*)) {
        // The cast gives null both for an empty reuse queue and for a cell of another type, so one
        // check covers the two.
        auto row = std::dynamic_pointer_cast<GuestBandTipsTableViewCell>(table.dequeueReusableCellWithIdentifier(BandCellIdentifier));
        if (!row)
            row = std::make_shared<GuestBandTipsTableViewCell>(kit::TableViewCellStyle::Subtitle, BandCellIdentifier);
        row->setLeftMargin(BandLeftMargin);
        row->textLabel()->setText(kit::localizedString(titleKey));
        row->detailTextLabel()->setText(kit::localizedString(detailKey));
        row->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        // A reused row carries only its own row's action.
        auto& band = *row->bandButton();
        // The mobile and e-mail rows share one reuse identifier, so a button set up for one can
        // come back for the other. With the old target still attached, a single tap would open
        // both forms.
        band.removeTarget(this, std::nullopt, kit::ControlEventTouchUpInside);
        auto self = sharedAs<MyProfileDetailInfoViewController>();
        // The pointer passed in only selects the branch; the method is spelled out for KIT_ACTION
        // in each. Anything but bandMobileClick ends up as the e-mail action, so a third binding
        // row needs a branch of its own.
        if (action == &MyProfileDetailInfoViewController::bandMobileClick)
            band.addTarget(self, KIT_ACTION(&MyProfileDetailInfoViewController::bandMobileClick), kit::ControlEventTouchUpInside);
        else
            band.addTarget(self, KIT_ACTION(&MyProfileDetailInfoViewController::bandEmailClick), kit::ControlEventTouchUpInside);
        // Returned as the base type, like plainRow's result, so both arms of the ?: expressions
        // below have the same type.
        return std::static_pointer_cast<kit::TableViewCell>(row);
    };
    // hasMobile and hasEmail are true only with a session, so the plain rows below never read
    // through a null one. Without a session the name is blank and both contact rows offer binding.
    if (indexPath.section == AccountSection) {
        if (indexPath.row == UserNameRow)
            cell = plainRow("user_name", session ? session->userName() : std::nullopt, false);
        else if (indexPath.row == MobileRow)
            cell = hasMobile ? plainRow("user_mobile", session->mobile(), false) : bandRow("user_mobile", "band_phone_tips", &MyProfileDetailInfoViewController::bandMobileClick);
        else
            cell = hasEmail ? plainRow("user_email", session->email(), false) : bandRow("user_email", "band_email_tips", &MyProfileDetailInfoViewController::bandEmailClick);
    } else if (indexPath.section == SecuritySection) {
        // Row 0 is the password row, and any other index in this section is drawn as the
        // transactions row.
        cell = plainRow(indexPath.row == ChangePasswordRow ? "change_password" : "transaction", std::nullopt, true);
    } else {
        // The sign-out cell has its own identifier because its class lays the title out
        // differently from the plain rows. It shows no highlight, yet its tap is handled in
        // didSelectRowAtIndexPath.
        cell = table.dequeueReusableCellWithIdentifier(TextCenterCellIdentifier);
        if (!cell)
            cell = std::make_shared<TextCenterTableViewCell>(kit::TableViewCellStyle::Subtitle, TextCenterCellIdentifier);
        cell->textLabel()->setText(kit::localizedString("sign_out"));
        cell->setAccessoryView(nullptr);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    }
    // The look shared by all kinds of row is applied once, after the branches, so new and reused
    // cells end up the same.
    cell->setBackgroundColor(kit::Color::whiteColor());
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
    cell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
    // Whether a cell has a detail label depends on its kind, so it is checked before styling.
    if (auto* detail = cell->detailTextLabel()) {
        detail->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
        detail->setTextColor(kit::Color::colorWithHexRGB(DetailColor));
        detail->setTextAlignment(kit::TextAlignment::Right);
    }
    // The texts may have changed on a reused cell, so its labels have to be placed again.
    cell->setNeedsLayout();
    return cell;
}

double MyProfileDetailInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

double MyProfileDetailInfoViewController::heightForHeaderInSection(kit::TableView&, long)
{
    // The gap stands above and below each section, so two neighbours are 10 + 10 = 20 apart. The
    // first section reaches the same 20 with the table header's 10 on top of its own.
    return SectionGap;
}

double MyProfileDetailInfoViewController::heightForFooterInSection(kit::TableView&, long)
{
    return SectionGap;
}

std::shared_ptr<kit::View> MyProfileDetailInfoViewController::viewForHeaderInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> MyProfileDetailInfoViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void MyProfileDetailInfoViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Done before anything else, so rows without a reaction, such as the account rows, do not stay
    // selected either.
    table.deselectRowAtIndexPath(indexPath, false);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    if (indexPath.section == SecuritySection && indexPath.row == ChangePasswordRow) {
        const auto& session = NetworkManager::manager().session();
        // A guest is taken to the binding form in place of the password form, through the same
        // action a binding button would use.
        if (session && session->isGuest())
            bandButtonClick(nullptr);
        else if (auto* signIn = ScreenOpener<SignInOpener>::current())
            signIn->openChangePassword(*navigation);
    } else if (indexPath.section == SecuritySection && indexPath.row == TransactionsRow) {
        navigation->pushViewController(std::make_shared<UserTransactionViewController>(kit::TableViewStyle::Plain), true);
    } else if (indexPath.section == SignOutSection) {
        // The whole sign-out row acts as the button. The method checks for a session itself, so a
        // tap after the session has ended sends nothing.
        signOutButtonClick(nullptr);
    }
}
