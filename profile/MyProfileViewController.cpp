/*
 * Runs the "me" tab: the head with photo, check-in and coins, and below it the menu that leads to
 * the user's other screens. The session is the one source of what is shown. Appearing and the
 * session notifications all go through updateUserInfo, which schedules showHead, and that reads
 * the session, fills the head, marks the message button and reloads the menu. The check-in and the
 * photo upload change the session through their requests. Actions that need a user lead to the
 * login when there is none, and other screens are reached through openers that may be absent.
 */
#include "profile/MyProfileViewController.h"

#include "community/ProfilePageLook.h"
#include "community/RateView.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpOperation.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Window.h"
#include "profile/GuestBandTipsTableViewCell.h"
#include "profile/MyProfileDetailInfoViewController.h"
#include "profile/MyProfileHeadContent.h"
#include "profile/MyProfileView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqQianDao.h"
#include "service/requests/ReqUploadImage.h"
#include "ui/ColorAdditional.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DataEmptyView.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/NavigationBarButton.h"
#include "ui/PhotoSourceActionSheet.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshView.h"
#include "ui/ScreenOpener.h"
#include "ui/WebViewController.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/SignInOpener.h"
#include "ui/openers/TipsOpener.h"

#include <array>

namespace {

// The menu.
constexpr long GuestSection = 0;
constexpr long MenuSection = 1;
constexpr long MallSection = 2;
constexpr double MyProfileRowHeight = 44;
constexpr double FirstHeaderHeight = 10;
constexpr double HeaderHeight = 5;
constexpr double FooterHeight = 5;
// Names what a menu row opens, apart from its position, so the switch in didSelectRowAtIndexPath
// does not depend on the order of the rows.
enum class MenuRow { Account,
    Faved,
    Circle,
    News,
    Recommend };
struct MenuEntry {
    MenuRow row;
    const char* icon;
    const char* titleKey;
};
// The order here is the order on screen. Drawing and tapping both look a row up in this array, so
// moving an entry moves its icon, title and action together.
constexpr std::array<MenuEntry, 5> MenuRows { {
    { MenuRow::Account, "my_profile_account", "account_info" },
    { MenuRow::Faved, "my_fav_icon", "my_faved" },
    { MenuRow::Circle, "profile_friends", "my_circle" },
    { MenuRow::News, "profile_news", "my_news" },
    { MenuRow::Recommend, "recommend_history_icon", "my_recommend" },
} };
constexpr const char* MallIcon = "coin_mall";
constexpr const char* MallTitleKey = "coin_mall";

// The look.
constexpr kit::Rect RightButtonFrame { 0, 0, 25, 23 };
constexpr const char* NotificationNormalImage = "notification_normal";
constexpr const char* NotificationClickImage = "notification_click";
constexpr const char* AvatarPlaceholder = "avatar_default";
constexpr const char* MyProfilePageNameKey = "master_myprofile";
constexpr const char* CheckInEvent = "qiandao_click";

// Shortens the lookup of the current opener. The result may be null, so callers test it before
// use.
template<typename Opener>
Opener* opener()
{
    return ScreenOpener<Opener>::current();
}

}

MyProfileViewController::MyProfileViewController() = default;

MyProfileView& MyProfileViewController::profileView()
{
    // The cast is unchecked and holds only because loadView installs a MyProfileView. Another kind
    // of view there would break every method that goes through here.
    return static_cast<MyProfileView&>(*view());
}

void MyProfileViewController::loadView()
{
    auto head = std::make_shared<MyProfileView>();
    // The head and the menu are built from the session at hand, so there is no first load to wait
    // for and the loading view would only cover them.
    head->contentView()->loadingView().setHidden(true);
    setView(head);
}

void MyProfileViewController::viewDidLoad()
{
    BaseRefreshViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(MyProfilePageNameKey));
    // Makes the first update after loading run with no delay; updateUserInfo sets the flag, so
    // later ones wait for HeadUpdateDelay.
    m_isNeedDelay = false;
    setTitle(kit::localizedString(MyProfilePageNameKey));
    auto self = sharedAs<MyProfileViewController>();
    auto& head = profileView();

    auto& table = head.infoTableView();
    // Registered before the data source is set, so the class is known by the time the table asks
    // for its first row.
    table.registerClass<CustomTableViewCell>(CellIdentifier);
    table.setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table.setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));

    ProfilePageLook::useGrayRefreshLook(*this, head);
    setIsMoveRefreshViewToBelow(false);

    head.actionButton()->addTarget(self, KIT_ACTION(&MyProfileViewController::qianDaoButtonClick), kit::ControlEventTouchUpInside);
    head.loginButton()->addTarget(self, KIT_ACTION(&MyProfileViewController::loginButtonClick), kit::ControlEventTouchUpInside);
    // The recognizer stays on the photo for good. Whether it can fire is decided by
    // MyProfileView::setContent, which lets the photo take touches only with a session.
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(self, KIT_ACTION(&MyProfileViewController::photoActionSheet));
    head.photoImageView()->addGestureRecognizer(tap);

    // A new session, a logout and a changed message count can each affect the head, the message
    // mark or the guest row, so all three lead to the same full redraw and not to partial ones.
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { updateUserInfo(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { updateUserInfo(); });
    observeNotification(NotificationMessageCountChanged, [this](const kit::Notification&) { updateUserInfo(); });

    // showHead uses this button without a check, so it has to exist before any update is shown.
    // The field keeps it reachable after it has been handed to the bar item.
    m_rightButton = std::make_shared<NavigationBarButton>(RightButtonFrame);
    m_rightButton->setPostion(1);
    m_rightButton->setImage(kit::Image::imageNamed(NotificationNormalImage), kit::ControlStateNormal);
    // The selected state stands for unread messages, set by showHead, and does not follow from a
    // tap.
    m_rightButton->setImage(kit::Image::imageNamed(NotificationClickImage), kit::ControlStateSelected);
    m_rightButton->addTarget(self, KIT_ACTION(&MyProfileViewController::notificationAction), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_rightButton));
}

void MyProfileViewController::viewWillAppear(bool animated)
{
    BaseRefreshViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // The session may have changed while another screen was in front, for instance by a login or
    // by messages being read there.
    updateUserInfo();
}

void MyProfileViewController::viewDidAppear(bool animated)
{
    BaseRefreshViewController::viewDidAppear(animated);
    // The bar belongs to the navigation controller and is shared by its screens, so the colours
    // set here have to be undone in viewDidDisappear. The two calls form a pair.
    if (auto* navigation = navigationController())
        ProfilePageLook::showPageBarColors(*navigation);
}

void MyProfileViewController::viewDidDisappear(bool animated)
{
    BaseRefreshViewController::viewDidDisappear(animated);
    if (auto* navigation = navigationController())
        ProfilePageLook::showUsualBarColors(*navigation);
}

void MyProfileViewController::viewDidLayoutSubviews()
{
    BaseRefreshViewController::viewDidLayoutSubviews();
    // Zero insets let the separators run from edge to edge. This is done after the base class's
    // layout and repeated on each pass, so a change made there does not last.
    profileView().infoTableView().setSeparatorInset({});
}

RefreshViewInterface* MyProfileViewController::refreshDataView()
{
    // Answers null before the view is loaded, so that a question from the refresh code does not
    // reach for a head that is not there yet.
    return isViewLoaded() ? profileView().contentView().get() : nullptr;
}

bool MyProfileViewController::canRefresh()
{
    // The pull refreshes the session, so it is offered only while there is one.
    return NetworkManager::manager().session() != nullptr;
}

std::shared_ptr<kit::HttpOperation> MyProfileViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    // The renewal holds only the completion, which holds the screen weakly: a screen that is left
    // goes at once, and the renewal goes on for the session without it. When it sends nothing (no
    // session and no guest account left to renew), the refresh ends at once.
    bool sent = NetworkManager::manager().refreshSession(
        [completion] { completion(nullptr, RequestOutcome::succeeded()); },
        [completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) { completion(operation, outcome); });
    if (!sent)
        completion(nullptr, RequestOutcome::succeeded());
    // No operation is handed over on either path, so the completion is the only sign the base
    // class gets that the refresh has ended.
    return nullptr;
}

// Schedules a redraw of the head. Several calls in a row each schedule their own; that does no
// harm, because nothing is read from the session until showHead runs, so the last one shows the
// latest state.
void MyProfileViewController::updateUserInfo()
{
    std::weak_ptr<MyProfileViewController> weakSelf = sharedAs<MyProfileViewController>();
    // After viewDidLoad the first call takes 0 and the following ones HeadUpdateDelay, because the
    // flag is raised right below.
    const double delay = m_isNeedDelay ? HeadUpdateDelay : 0;
    m_isNeedDelay = true;
    kit::RunLoop::main().afterDelay(delay, [weakSelf] {
        // The screen may be gone by the time the delay is over, and the update is then dropped.
        if (auto self = weakSelf.lock())
            self->showHead();
    });
}

void MyProfileViewController::showHead()
{
    // Notifications can outrun the view, and both the head and the message button need it to be
    // loaded.
    if (!isViewLoaded())
        return;
    auto& head = profileView();
    // One content value feeds both the head and the message button, so they cannot show different
    // states of the session.
    const auto content = MyProfileHeadContent::make(NetworkManager::manager().session().get());
    head.setContent(content);
    m_rightButton->setSelected(content.hasUnreadMessages);
    // The number of guest rows depends on the session, so the menu has to be counted again: it
    // gains the row for a guest and loses it once the account is bound or logged out.
    head.infoTableView().reloadData();
}

void MyProfileViewController::qianDaoButtonClick(kit::Control*)
{
    // Counted on the tap itself, before the request, so the event says nothing about whether the
    // check-in succeeded.
    kit::AnalyticsReporter::shared().event(CheckInEvent);
    sendQianDao();
}

void MyProfileViewController::sendQianDao()
{
    std::weak_ptr<MyProfileViewController> weakSelf = sharedAs<MyProfileViewController>();
    auto request = std::make_shared<ReqQianDao>();
    auto operation = request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResQianDao>& answer) {
            auto self = weakSelf.lock();
            // A missing answer and an answer without a value both become nullopt, which equals
            // neither of the results compared below.
            const auto outcome = answer ? answer->qiandao() : std::nullopt;
            if (outcome == ReqQianDao::CheckedInNow) {
                // The request has put the balance and the check-in into the session already.
                if (self) {
                    self->hideHud();
                    // The redraw shows the new balance and turns the check-in button to its done
                    // state.
                    self->updateUserInfo();
                }
                return;
            }
            // Only CheckedInBefore gets the first text. Any other result, the missing one
            // included, gets the second, and the head stays as it was because nothing has changed.
            if (self)
                self->sharedHudWithErrorText(kit::localizedString(outcome == ReqQianDao::CheckedInBefore ? "qiandao_tips1" : "qiandao_tips2"));
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->sharedHudWithError(outcome, [] {});
        });
    sharedHudWithOperation(operation);
}

void MyProfileViewController::loginButtonClick(kit::Control*)
{
    // The login is presented and not pushed, so it needs no navigation controller. Other methods
    // here also call this with nullptr when a session is missing, as the control is not used.
    if (auto* signIn = opener<SignInOpener>())
        signIn->presentLogin();
}

void MyProfileViewController::bandButtonClick(kit::Control*)
{
    auto* navigation = navigationController();
    if (auto* signIn = opener<SignInOpener>(); signIn && navigation)
        signIn->openGuestBinding(*navigation);
}

void MyProfileViewController::notificationAction(kit::Control*)
{
    auto* navigation = navigationController();
    // The message list belongs to a user, so without a session the same button leads to the login.
    if (!NetworkManager::manager().session()) {
        loginButtonClick(nullptr);
        return;
    }
    if (auto* profile = opener<ProfileOpener>(); profile && navigation)
        profile->openMessages(*navigation);
}

void MyProfileViewController::photoActionSheet(kit::GestureRecognizer*)
{
    // The sheet is remembered weakly, just so the delegate call can recognise it; the field does
    // not keep it alive.
    m_actionSheet = PhotoSourceActionSheet::show(*this, std::static_pointer_cast<kit::ActionSheetDelegate>(sharedAs<MyProfileViewController>()));
}

void MyProfileViewController::clickedButtonAtIndex(kit::ActionSheet& sheet, long buttonIndex)
{
    // Clicks from any other sheet are ignored. If the remembered one has gone, lock() gives null,
    // which no sheet's address equals.
    if (m_actionSheet.lock().get() != &sheet)
        return;
    // A button that stands for no photo source gives an empty value and ends here.
    if (auto source = PhotoSourceActionSheet::sourceForButton(buttonIndex))
        pickPhotoFromSource(*source);
}

void MyProfileViewController::pickPhotoFromSource(kit::ImagePickerSourceType source)
{
    auto picker = TLImagePickerController::initWithSourceType(source);
    // This choice decides which picture is uploaded: didFinishPickingImageWithInfo reads the
    // setting back and takes the edited image when it is on.
    picker->setAllowsEditing(true);
    picker->setDelegate(std::static_pointer_cast<TLImagePickerControllerDelegate>(sharedAs<MyProfileViewController>()));
    // The picker goes over the whole navigation stack when there is one; otherwise this screen
    // presents it itself.
    kit::ViewController* presenter = navigationController() ? static_cast<kit::ViewController*>(navigationController()) : this;
    presenter->presentViewController(picker, true);
}

void MyProfileViewController::didFinishPickingImageWithInfo(TLImagePickerController& picker, const kit::ImagePickerInfo& info)
{
    uploadPhoto(picker.allowsEditing() ? info.editedImage : info.originalImage);
}

// Sends the picture, then loads the photo from the address in the answer. On success the spinner
// stays through both steps and goes when the loading has ended, so the user sees the new photo as
// soon as the head is free again.
void MyProfileViewController::uploadPhoto(const std::shared_ptr<const kit::Image>& image)
{
    // All callbacks hold the screen weakly, so leaving it during the upload frees it while the
    // request goes on.
    std::weak_ptr<MyProfileViewController> weakSelf = sharedAs<MyProfileViewController>();
    auto request = std::make_shared<ReqUploadImage>();
    request->setImage(image);
    auto operation = request->upload(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResProfilePhoto>& answer) {
            // The request has put the new photo into the session already.
            const auto photo = answer ? answer->photo() : std::nullopt;
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Without an address there is nothing to load, and the loader's callback that would
            // take the spinner down never comes, so it is hidden here.
            if (!photo) {
                self->hideHud();
                return;
            }
            ImageViewAdditional::setImageWithURL(self->profileView().photoImageView(), *photo, AvatarPlaceholder, kit::ImageLoaderOptions::RetryFailed,
                [weakSelf](const std::shared_ptr<const kit::Image>&, const std::optional<kit::Error>&, const std::string&) {
                    // The result is not looked at: the spinner has to go whether the picture
                    // arrived or failed.
                    if (auto screen = weakSelf.lock())
                        screen->hideHud();
                });
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->sharedHudWithError(outcome, [] {});
        });
    // The spinner binds to the upload on the next turn, once the picker has gone.
    kit::RunLoop::main().post([weakSelf, operation] {
        // An upload that has ended by now has already run its callbacks, so a spinner shown this
        // late would have nothing left to take it down.
        if (auto self = weakSelf.lock(); self && operation && !operation->isFinished())
            self->sharedHudWithOperation(operation);
    });
}

long MyProfileViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return 3;
}

long MyProfileViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    const auto& session = NetworkManager::manager().session();
    switch (section) {
    case GuestSection:
        // The section is always there and only its row count changes, so the menu and mall
        // sections keep their indexes whoever is logged in. Without a session it has no row
        // either.
        return session && session->isGuest() ? 1 : 0;
    case MenuSection:
        return static_cast<long>(MenuRows.size());
    case MallSection:
        return 1;
    default:
        return 0;
    }
}

std::shared_ptr<kit::TableViewCell> MyProfileViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    std::shared_ptr<kit::TableViewCell> cell;
    if (indexPath.section == GuestSection) {
        // Null both when nothing is waiting for reuse and when the cell has another type; a new
        // one is made in either case.
        auto guest = std::dynamic_pointer_cast<GuestBandTipsTableViewCell>(table.dequeueReusableCellWithIdentifier(GuestCellIdentifier));
        if (!guest)
            guest = std::make_shared<GuestBandTipsTableViewCell>(kit::TableViewCellStyle::Subtitle, GuestCellIdentifier);
        auto& band = *guest->bandButton();
        // Added only when this screen has no action on the button yet, because a reused cell keeps
        // its target and a second one would open the binding form twice. Unlike the binding rows
        // of the account details, these cells only ever need this one action, so nothing has to be
        // removed.
        if (band.actionsForTarget(this, kit::ControlEventTouchUpInside).empty())
            band.addTarget(sharedAs<MyProfileViewController>(), KIT_ACTION(&MyProfileViewController::bandButtonClick), kit::ControlEventTouchUpInside);
        guest->textLabel()->setText(kit::localizedString("guest_band_tips_title"));
        guest->detailTextLabel()->setText(kit::localizedString("guest_band_tips_detail"));
        guest->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell = guest;
    } else {
        auto row = table.dequeueReusableCellWithIdentifier<CustomTableViewCell>(CellIdentifier, indexPath);
        if (!row)
            return nullptr;
        const bool mall = indexPath.section == MallSection;
        // An index outside the array is pulled to the nearest end: 7 becomes 4, the last of the
        // five entries. In the mall section row 0 looks up the account entry too, but the checks
        // on mall below keep it from being used.
        const auto& entry = MenuRows[static_cast<size_t>(std::clamp<long>(indexPath.row, 0, MenuRows.size() - 1))];
        row->arrowImageView().setHidden(false);
        row->imageView()->setImage(kit::Image::imageNamed(mall ? MallIcon : entry.icon));
        row->textLabel()->setText(kit::localizedString(mall ? MallTitleKey : entry.titleKey));
        row->setSelectionStyle(kit::TableViewCellSelectionStyle::Default);
        cell = row;
    }
    // Guest, menu and mall rows get their common look in one place, after their own content is
    // set.
    ProfilePageLook::styleMenuRow(*cell);
    return cell;
}

double MyProfileViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyProfileRowHeight;
}

double MyProfileViewController::heightForHeaderInSection(kit::TableView&, long section)
{
    // With the footer, two neighbouring sections stand 5 + 5 = 10 apart; the first header alone is
    // 10, as no footer comes before it.
    return section == GuestSection ? FirstHeaderHeight : HeaderHeight;
}

double MyProfileViewController::heightForFooterInSection(kit::TableView&, long)
{
    return FooterHeight;
}

std::shared_ptr<kit::View> MyProfileViewController::viewForHeaderInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> MyProfileViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void MyProfileViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    // The guest row acts only through its button, so a tap beside the button does nothing.
    if (indexPath.section == GuestSection)
        return;
    const auto& session = NetworkManager::manager().session();
    // Checked before the navigation controller, since the login does not need one. The menu is
    // shown without a session too, and each of its rows then leads here.
    if (!session) {
        loginButtonClick(nullptr);
        return;
    }
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // Has to come before the menu lookup: the mall's only row has index 0, which would be taken
    // for the account entry there.
    if (indexPath.section == MallSection) {
        openMallPage();
        return;
    }
    // Taken as a copy, with an empty string for a session that has no id, as the circle and news
    // screens take a plain string.
    const std::string userId = session->userId().value_or("");
    // Clamped in the same way as in cellForRowAtIndexPath, so a tap opens what the row shows.
    switch (MenuRows[static_cast<size_t>(std::clamp<long>(indexPath.row, 0, MenuRows.size() - 1))].row) {
    case MenuRow::Account:
        // A guest has no account details to show yet and gets the binding form, the same one the
        // guest row's button opens.
        if (session->isGuest()) {
            bandButtonClick(nullptr);
        } else {
            // The title is set before the push, so the bar shows it from the start of the
            // transition.
            auto details = std::make_shared<MyProfileDetailInfoViewController>(kit::TableViewStyle::Grouped);
            details->setTitle(kit::localizedString("account_info"));
            navigation->pushViewController(details, true);
        }
        break;
    case MenuRow::Faved:
        if (auto* races = opener<RacesOpener>())
            races->openUserFavedList(*navigation);
        break;
    case MenuRow::Circle:
        if (auto* community = opener<CommunityOpener>())
            community->openUserCircle(*navigation, userId);
        break;
    case MenuRow::News:
        if (auto* community = opener<CommunityOpener>())
            community->openUserNews(*navigation, userId, kit::localizedString("my_news"));
        break;
    case MenuRow::Recommend:
        if (auto* tips = opener<TipsOpener>())
            tips->openMyRecommend(*navigation);
        break;
    }
}

void MyProfileViewController::openMallPage()
{
    const auto& session = NetworkManager::manager().session();
    auto* navigation = navigationController();
    // Both are checked again here, so the method does not depend on its caller having done so.
    if (!session || !navigation)
        return;
    // The token goes into the address percent-encoded, on the service's own page host, so the
    // browser's bridge accepts the page's exchange messages.
    auto page = WebViewController::initWithURL(WebViewController::mallPageURL(session->token().value_or("")));
    // No page could be made from the address, so nothing is pushed and the user stays on the menu.
    if (!page)
        return;
    page->setTitle(kit::localizedString("coin_mall"));
    navigation->pushViewController(page, true);
}
