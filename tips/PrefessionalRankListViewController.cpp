/*
 * Shows a paged ranking of users and lets the viewer follow them from the rows. Loads run from the
 * refresh and load-more calls through loadPage and issue to didLoadPage, which stores the users in
 * m_pages and reloads the table; the table methods read their counts and rows from there. The
 * chosen period matters twice, in the request and in the choice of figures for a row. Derived
 * rankings can replace the request, the cell registration, the column header and the figures
 * through the virtual methods, while paging and row handling stay here. Follow taps go through
 * m_follows, which also decides whether a row's button is enabled.
 */
#include "tips/PrefessionalRankListViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRankList.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/models/ResWealthList.h"
#include "service/requests/ReqLoserRankList.h"
#include "service/requests/ReqPrefessionalRankList.h"
#include "service/requests/ReqWealthRankList.h"
#include "tips/RankListRateCell.h"
#include "tips/RankListSectionHeaderView.h"
#include "tips/RankRateCellView.h"
#include "ui/AccountGates.h"
#include "ui/ScreenOpener.h"
#include "ui/UserFollowSwitch.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"

namespace {

constexpr double RowHeight = 65;
constexpr double HeaderHeight = 30;
constexpr const char* EmptyTitleKey = "temp_no_data";
// The rank colours of the first three rows, then of every other row.
constexpr const char* RankColors[] = { "FF7224", "FF9E24", "F3B971" };
constexpr const char* OtherRankColor = "B4B6B8";
constexpr const char* OddRowColor = "F6F7F8";

}

PrefessionalRankListViewController::PrefessionalRankListViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(true);
}

void PrefessionalRankListViewController::setChooseIndex(long index)
{
    // Stored before the refresh begins, because loadPage reads it when it builds the request. The
    // value is not checked or compared with the old one, so choosing the same period again also
    // reloads.
    m_chooseIndex = index;
    beginRefresh();
}

void PrefessionalRankListViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    setIsMoveRefreshViewToBelow(false);
    dataEmptyView()->setTitle(kit::localizedString(EmptyTitleKey));
    registerCells();
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { beginRefresh(); });
    beginFirstRefreshAfterDelay();
}

void PrefessionalRankListViewController::viewWillAppear(bool animated)
{
    // Ends the observation made while hidden: the list's own follow taps do not reload it.
    BaseTableViewRefreshController::viewWillAppear(animated);
}

void PrefessionalRankListViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    // Registered anew each time the list leaves the screen, as the base's viewWillAppear ends the
    // previous observation. A derived class that overrides either method must still call this one.
    observeWhileHidden(NotificationRefreshFollowStatusChanged, [this](const kit::Notification&) { beginRefresh(); });
}

void PrefessionalRankListViewController::registerCells()
{
    // Registers under the constant CellIdentifier, while rows are dequeued with the virtual
    // cellIdentifier(). A derived list that changes one must change the other to match, and its
    // cells must still be RankListRateCell objects.
    tableView().registerClass<RankListRateCell>(CellIdentifier);
}

std::shared_ptr<kit::View> PrefessionalRankListViewController::makeSectionHeader() const
{
    return std::make_shared<RankListSectionHeaderView>();
}

void PrefessionalRankListViewController::fillFigures(RankListCellBaseView& content, const ResUser& user) const
{
    // Content of another kind is left untouched, so a list with other figures has to override this
    // method.
    auto* rates = dynamic_cast<RankRateCellView*>(&content);
    if (!rates)
        return;
    // Pointers to the user's own fields let the period be chosen without copying strings. The week
    // is the default, so an index other than 1 or 2 shows the week's figures.
    const std::optional<std::string>* count = &user.weekRecommendCount();
    const std::optional<std::string>* win = &user.weekWinRate();
    const std::optional<std::string>* back = &user.weekReturnRate();
    if (m_chooseIndex == 1) {
        count = &user.monthRecommendCount();
        win = &user.monthWinRate();
        back = &user.monthReturnRate();
    } else if (m_chooseIndex == 2) {
        count = &user.seasonRecommendCount();
        win = &user.seasonWinRate();
        back = &user.seasonReturnRate();
    }
    // An absent figure reads "0". With index 1, a month win rate of "60" and no month count, the
    // row shows a count of "0" and a win rate of "60".
    rates->setRaceCount(count->value_or("0"));
    rates->setWinRate(win->value_or("0"));
    rates->setReturnRate(back->value_or("0"));
}

// Fills in the paging, then wires the answer to didLoadPage with the page number it was asked for.
// Model must be usable as a ResRankList. The body lives in this source file, so a new pair of
// request and model needs its own explicit instantiation below, or callers elsewhere will not
// link.
template<typename Request, typename Model>
std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::issue(const std::shared_ptr<Request>& request, uint64_t page, LoadCompletion completion)
{
    request->setPageNumber(page);
    request->setPerPageCount(PerPage);
    // The wealth list's answer is a rank list too.
    auto load = listLoadHandlers<PrefessionalRankListViewController, Model>(page, std::move(completion), [page](PrefessionalRankListViewController& self, const Model& data) { self.didLoadPage(page, data); });
    return request->request(std::move(load.success), std::move(load.failure));
}

// The loads of the three rankings.
template std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::issue<ReqPrefessionalRankList, ResRankList>(const std::shared_ptr<ReqPrefessionalRankList>&, uint64_t, LoadCompletion);
template std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::issue<ReqLoserRankList, ResRankList>(const std::shared_ptr<ReqLoserRankList>&, uint64_t, LoadCompletion);
template std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::issue<ReqWealthRankList, ResWealthList>(const std::shared_ptr<ReqWealthRankList>&, uint64_t, LoadCompletion);

std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqPrefessionalRankList>();
    // The period is read for each request, so later pages are asked for with the period chosen at
    // that time.
    request->setIndex(m_chooseIndex);
    return issue<ReqPrefessionalRankList, ResRankList>(request, page, std::move(completion));
}

void PrefessionalRankListViewController::didLoadPage(uint64_t page, const ResRankList& data)
{
    m_pages.addPage(page, data.users(), data.totalCount());
    // The table takes its row count from m_pages, so it must be reloaded as soon as the rows
    // change, or it would go on with the old count.
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> PrefessionalRankListViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.nextPage(), std::move(completion));
}

bool PrefessionalRankListViewController::canLoading()
{
    // Both conditions must hold: the base allows loading, and the pages fetched so far leave more
    // to fetch.
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMore();
}

bool PrefessionalRankListViewController::hasData()
{
    return !m_pages.rows().empty();
}

long PrefessionalRankListViewController::numberOfSectionsInTableView(kit::TableView&)
{
    // With no users there is no section at all, so the column header does not stand alone over an
    // empty list.
    return m_pages.rows().empty() ? 0 : 1;
}

long PrefessionalRankListViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_pages.rows().size());
}

std::shared_ptr<kit::TableViewCell> PrefessionalRankListViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RankListRateCell>(cellIdentifier(), indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    // A row beyond the stored users gives back the cell unfilled. A negative index becomes a very
    // large size_t and is caught by the same test.
    if (!cell || row >= m_pages.rows().size())
        return cell;
    auto& content = *cell->rateCellView();
    // The rank is the position in the whole list, not in its page: row 0 is rank 1, and row 100,
    // the first of the second page, is rank 101. Rows 0 to 2 take their colours from RankColors,
    // and row 3 is the first to use OtherRankColor.
    content.setRank(indexPath.row + 1);
    content.rankLabel()->setTextColor(kit::Color::colorWithHexRGB(row < std::size(RankColors) ? RankColors[row] : OtherRankColor));
    content.setUser(m_pages.rows()[row]);
    // Set on each fill because cells are reused: a button disabled for one user must not stay so
    // for the next, and a user whose follow request is still running must not get an enabled one.
    content.followButton()->setEnabled(!m_follows.isRunning(*m_pages.rows()[row]));
    fillFigures(content, *m_pages.rows()[row]);
    // Rows count from 0, so the tinted ones carry the even ranks. Both cases set a colour, since a
    // reused cell may still have the other one.
    cell->setBackgroundColor(row % 2 ? kit::Color::colorWithHexRGB(OddRowColor) : kit::Color::whiteColor());
    cell->setDelegate(std::dynamic_pointer_cast<RankListRateCellDelegate>(sharedAs<PrefessionalRankListViewController>()));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setNeedsLayout();
    return cell;
}

double PrefessionalRankListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

double PrefessionalRankListViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return HeaderHeight;
}

std::shared_ptr<kit::View> PrefessionalRankListViewController::viewForHeaderInSection(kit::TableView& table, long)
{
    // The header comes from the virtual factory and is sized here, so a derived list supplies only
    // the view. The height must agree with heightForHeaderInSection.
    auto header = makeSectionHeader();
    header->setFrame({ 0, 0, table.bounds().width(), HeaderHeight });
    return header;
}

void PrefessionalRankListViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<size_t>(indexPath.row);
    auto* navigation = navigationController();
    if (row >= m_pages.rows().size() || !navigation)
        return;
    const auto& user = *m_pages.rows()[row];
    // The viewer's own row is settled first and returns, even when no profile opener is present,
    // so it never falls through to the page for other users.
    if (UserFollowSwitch::isSignedInUser(user)) {
        if (auto* opener = ScreenOpener<ProfileOpener>::current())
            opener->openMyProfile(*navigation);
        return;
    }
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openUserProfile(*navigation, user.userId().value_or(""));
}

void PrefessionalRankListViewController::rankListRateCellAddFollowButtonClicked(RankListRateCell& cell)
{
    // The user comes from the row's own record, never from its index: rows may have moved since; a
    // refusal puts the state back on that record, and on whichever row shows that user by then.
    std::weak_ptr<PrefessionalRankListViewController> weakSelf = sharedAs<PrefessionalRankListViewController>();
    // The callback holds the list weakly, so a running request does not keep the screen alive, and
    // an answer that comes after the screen is gone changes no row.
    m_follows.toggleFromList(*this, cell.rateCellView()->user(), [weakSelf](const ResUser& changed) {
        if (auto self = weakSelf.lock())
            self->showFollowStateOf(changed);
    });
}

void PrefessionalRankListViewController::showFollowStateOf(const ResUser& user)
{
    // Without a loaded view there are no cells to update; the state itself is kept in the user
    // record.
    if (!isViewLoaded())
        return;
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RankListRateCell>(visible);
        // Compares record addresses, not ids, so only a cell showing this very record is changed.
        // Visible cells are enough, because a row scrolled in later is filled from its record by
        // cellForRowAtIndexPath.
        if (cell && cell->rateCellView()->user().get() == &user) {
            cell->rateCellView()->setIsFollowed(user.isFollowed());
            cell->rateCellView()->followButton()->setEnabled(!m_follows.isRunning(user));
        }
    }
}
