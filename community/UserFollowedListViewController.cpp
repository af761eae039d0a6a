/*
 * Loads the users someone follows page by page and shows them as rows with a follow button.
 * Refresh and load-more both go through loadPage, whose success handler stores the rows in m_pages
 * and reloads the table; the table callbacks read from there. Follow taps go to m_follows, which
 * calls back with the changed record so that the visible cells can be updated. The user id must be
 * set before the view loads, as the empty view's text and the requests depend on it.
 */
#include "community/UserFollowedListViewController.h"

#include "community/CommentNavigation.h"
#include "community/FriendCellView.h"
#include "community/UserCircleCell.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserCircleList.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqUserFollowedList.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"

namespace {

constexpr const char* OddRowColor = "F6F7F8";

}

UserFollowedListViewController::UserFollowedListViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(true);
}

void UserFollowedListViewController::loadDataEmptyView()
{
    setDataEmptyView(std::make_shared<EmptyLoginView>());
}

void UserFollowedListViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    setIsMoveRefreshViewToBelow(false);
    setupEmptyView();
    tableView().registerClass<UserCircleCell>(CellIdentifier);
    // The closure can use this directly only as long as the observation does not outlive the
    // controller, which is why it is registered through the base's helper.
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { beginRefresh(); });
    beginFirstRefreshAfterDelay();
}

void UserFollowedListViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    // Only changes made elsewhere reload the list: the observation ends as it appears again.
    observeWhileHidden(NotificationRefreshFollowStatusChanged, [this](const kit::Notification&) { beginRefresh(); });
}

bool UserFollowedListViewController::isOwnList() const
{
    // Without a session, or with one that has no user id, the list counts as someone else's.
    const auto& session = NetworkManager::manager().session();
    return session && session->userId() && *session->userId() == m_userId;
}

void UserFollowedListViewController::setupEmptyView()
{
    // The cast gives null when the empty view is missing or of another type, and then its texts
    // are left alone.
    auto emptyView = std::dynamic_pointer_cast<EmptyLoginView>(dataEmptyView());
    if (!emptyView)
        return;
    if (isOwnList()) {
        emptyView->setTitle(kit::localizedString("no_followed_self"));
        emptyView->setIsShowLoginButton(true);
        emptyView->loginButton().setTitle(kit::localizedString("go_to_see"), kit::ControlStateNormal);
    } else {
        emptyView->setTitle(kit::localizedString("no_followed_other"));
        emptyView->setIsShowLoginButton(false);
    }
}

std::shared_ptr<ReqUserFollowedList> UserFollowedListViewController::makeRequest() const
{
    return std::make_shared<ReqUserFollowedList>();
}

std::shared_ptr<kit::HttpOperation> UserFollowedListViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> UserFollowedListViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // A refresh asks for page 1, while loading more takes the number from m_pages, which addPage
    // keeps up to date.
    return loadPage(m_pages.nextPage(), std::move(completion));
}

std::shared_ptr<kit::HttpOperation> UserFollowedListViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = makeRequest();
    request->setPageNumber(page);
    request->setUserId(m_userId);
    // The page number travels with the handlers, so didLoadPage files the answer under the page
    // that was asked for, even if m_pages has changed meanwhile.
    auto load = listLoadHandlers<UserFollowedListViewController, ResUserCircleList>(page, std::move(completion), &UserFollowedListViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void UserFollowedListViewController::didLoadPage(uint64_t page, const ResUserCircleList& data)
{
    // The rows go in before reloadData, because the table's callbacks take their counts and users
    // from m_pages.
    m_pages.addPage(page, data.users(), data.totalCount());
    tableView().reloadData();
}

long UserFollowedListViewController::numberOfSectionsInTableView(kit::TableView&)
{
    // An empty list reports no section at all, not one section with zero rows.
    return m_pages.rows().empty() ? 0 : 1;
}

long UserFollowedListViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_pages.rows().size());
}

double UserFollowedListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

std::shared_ptr<kit::TableViewCell> UserFollowedListViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<UserCircleCell>(CellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    // The row is checked against the current rows, so an index past the end gets the cell without
    // a user being set on it.
    if (!cell || row >= m_pages.rows().size())
        return cell;
    const auto& user = m_pages.rows()[row];
    cell->cellView()->setUser(user);
    // Cells are reused, so the button's state is set anew each time; it stays disabled while a
    // follow request for this user is running, even after the row has scrolled away and back.
    cell->cellView()->followButton()->setEnabled(!m_follows.isRunning(*user));
    // Row 0 is white, row 1 takes OddRowColor, row 2 is white again.
    cell->setBackgroundColor(row % 2 ? kit::Color::colorWithHexRGB(OddRowColor) : kit::Color::whiteColor());
    cell->setDelegate(std::static_pointer_cast<UserCircleCellDelegate>(sharedAs<UserFollowedListViewController>()));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setNeedsLayout();
    return cell;
}

void UserFollowedListViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<size_t>(indexPath.row);
    auto* navigation = navigationController();
    // A tap on a row that is no longer in m_pages, or outside a navigation controller, opens
    // nothing.
    if (row >= m_pages.rows().size() || !navigation)
        return;
    CommentNavigation::openUser(*navigation, m_pages.rows()[row]);
}

void UserFollowedListViewController::userCircleCellAddFollowButtonClicked(UserCircleCell& cell)
{
    // The user comes from the row's own record, never from its position: rows may have moved since;
    // a refusal puts the state back on that record, and on whichever row shows that user by then.
    std::weak_ptr<UserFollowedListViewController> weakSelf = sharedAs<UserFollowedListViewController>();
    // The callback can arrive after the controller is gone; the weak reference neither keeps it
    // alive for the request nor lets the closure touch it then.
    m_follows.toggleFromList(*this, cell.cellView()->user(), [weakSelf](const ResUser& changed) {
        if (auto self = weakSelf.lock())
            self->showFollowStateOf(changed);
    });
}

void UserFollowedListViewController::showFollowStateOf(const ResUser& user)
{
    if (!isViewLoaded())
        return;
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<UserCircleCell>(visible);
        // The comparison is by object, not by user id: a cell matches when it shows the very
        // record that was changed, and one reused for another user since then is passed over.
        if (cell && cell->cellView()->user().get() == &user) {
            cell->cellView()->followButton()->setSelected(user.isFollowed());
            // Whether the button can be tapped again is asked of m_follows, so it stays disabled
            // for as long as a request for this user is running.
            cell->cellView()->followButton()->setEnabled(!m_follows.isRunning(user));
        }
    }
}

void UserFollowedListViewController::refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&)
{
    // Only the signed-in user's own empty list shows this button ("go_to_see"): off to the hot feed.
    auto* navigation = navigationController();
    // The pop may release this controller, and nothing after it uses a member. The notification is
    // posted even when there is no navigation controller to pop.
    if (navigation)
        navigation->popViewControllerAnimated(false);
    kit::NotificationCenter::defaultCenter().post(kNotificationOpenHotNews);
}
