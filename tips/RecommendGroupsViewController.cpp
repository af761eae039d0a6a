/*
 * Runs a paged table of tips in which each section holds a group made by sortRecommendByRace.
 * Loaded pages collect in m_pages as a flat list, regroup() turns that list into
 * m_tableDataSource, and the table callbacks read the groups by section and row. Refreshing asks
 * for page 1 and loading more asks for the next page, both through loadPage and didLoadPage. Any
 * change to the flat list has to be followed by regroup(), or the table keeps showing the old
 * groups. A logout clears the viewing flags and then either empties the list or reloads it.
 */
#include "tips/RecommendGroupsViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResLeague.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResTeam.h"
#include "service/models/ResUser.h"
#include "service/requests/ReqMyPostRecommendList.h"
#include "tips/MyRecommendTableViewCell.h"
#include "tips/RecommendDisplayRules.h"
#include "tips/TipsNavigation.h"
#include "ui/DisplayText.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceArrayAdditional.h"
#include "ui/races/RaceTableSectionHeaderView.h"

namespace {

constexpr double TableHeaderHeight = 10;
constexpr double FooterHeightShort = 5;
constexpr double FooterHeight = 7.5;
constexpr const char* HeaderFormat = "%@ - %@ v %@ - %@";
constexpr const char* HeaderTimeFormat = "MM/dd HH:mm";

std::string nameOf(const std::shared_ptr<ResTeam>& team)
{
    return team ? DisplayText::name(team->name()) : "";
}

}

RecommendGroupsViewController::RecommendGroupsViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(false);
}

void RecommendGroupsViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    dataEmptyView()->setTitle(kit::localizedString(emptyTitleKey()));
    // The cell and header classes must be registered before the table dequeues them in its
    // callbacks, so this comes ahead of the first refresh.
    registerCell();
    tableView().registerClass<RaceTableSectionHeaderView>(headerIdentifier());
    // An empty strip that leaves a 10-point gap above the first section.
    tableView().setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), TableHeaderHeight }));
    // The handler captures a raw this, so the observation must not outlive the controller.
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { didLogout(); });
    beginFirstRefreshAfterDelay();
}

void RecommendGroupsViewController::didLogout()
{
    // What the previous user bought is theirs: the flags go at once, the list reloads as the
    // service now answers.
    for (const auto& tip : m_pages.rows())
        tip->setCanView(false);
    if (!isViewLoaded())
        return;
    // One's own tips are nobody's once nobody is logged in: the list empties and asks for nothing.
    if (!reloadsAfterLogout()) {
        // Clearing the pages leaves the groups untouched; regroup() then rebuilds them from the
        // empty list and reloads the table.
        m_pages.clear();
        regroup();
        return;
    }
    // Redraws the present rows with the cleared flags at once, without waiting for the answer to
    // the refresh.
    reloadTable();
    beginRefresh();
}

std::shared_ptr<kit::HttpOperation> RecommendGroupsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = makeRequest();
    request->setPageNumber(page);
    // The page number goes into the handlers along with the completion, so that didLoadPage can
    // file the answer under the page that was asked for.
    auto load = listLoadHandlers<RecommendGroupsViewController, ResRaceRecommendListData>(page, std::move(completion), &RecommendGroupsViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void RecommendGroupsViewController::didLoadPage(uint64_t page, const ResRaceRecommendListData& data)
{
    // The total count goes in with the rows; canLoading() later relies on m_pages to tell whether
    // more remain.
    m_pages.addPage(page, data.recommends(), data.totalCount());
    regroup();
}

void RecommendGroupsViewController::regroup()
{
    // Groups the whole list again instead of appending the new page, because a tip on page 2 may
    // belong to a match already seen on page 1. Sections and rows can therefore shift after a
    // load, so an index path should not be kept across one.
    m_tableDataSource = sortRecommendByRace(m_pages.rows());
    reloadTable();
}

void RecommendGroupsViewController::reloadTable()
{
    // Before the view is loaded there is no table to refresh; the groups are stored anyway and are
    // read when the table first asks.
    if (isViewLoaded())
        tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> RecommendGroupsViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> RecommendGroupsViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.nextPage(), std::move(completion));
}

bool RecommendGroupsViewController::canLoading()
{
    // Both must agree: the base class's own conditions and m_pages still expecting rows.
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMore();
}

bool RecommendGroupsViewController::hasData()
{
    return !m_pages.rows().empty();
}

long RecommendGroupsViewController::rowRaceStatus(const ResRecommendDetail&) const
{
    // With this phase RecommendDisplayRules::mayReadPick is true even for a charged tip that was
    // not bought. A list that includes unfinished matches needs a different answer here.
    return RecommendDisplayRules::PhaseFinished;
}

std::shared_ptr<ResRecommendDetail> RecommendGroupsViewController::tipAt(const kit::IndexPath& indexPath) const
{
    // Negative values are tested before the cast to an unsigned type. With groups of two and one
    // tips, section 1 row 0 gives the third tip, while section 1 row 1 gives null.
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= m_tableDataSource.size())
        return nullptr;
    const auto& group = m_tableDataSource[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= group.size())
        return nullptr;
    return group[static_cast<size_t>(indexPath.row)];
}

std::shared_ptr<ResRecommendDetail> RecommendGroupsViewController::tipWithId(const std::string& id) const
{
    // Searches the flat list in load order, so the first tip with the id wins if it occurs twice.
    for (const auto& tip : m_pages.rows()) {
        if (tip->id() == id)
            return tip;
    }
    return nullptr;
}

long RecommendGroupsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(m_tableDataSource.size());
}

long RecommendGroupsViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    // An unknown section has no rows, which also keeps the last-row check in cellForRowAtIndexPath
    // within bounds.
    if (section < 0 || static_cast<size_t>(section) >= m_tableDataSource.size())
        return 0;
    return static_cast<long>(m_tableDataSource[static_cast<size_t>(section)].size());
}

std::shared_ptr<kit::TableViewCell> RecommendGroupsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<MyRecommendTableViewCell>(cellIdentifier(), indexPath);
    auto tip = tipAt(indexPath);
    // Without a tip the cell goes back as dequeued, since the lines below dereference the tip.
    if (!cell || !tip)
        return cell;
    // In a section of three rows, row 2 is the last one, because 2 + 1 equals the row count.
    cell->setIsLastRow(indexPath.row + 1 == numberOfRowsInSection(table, indexPath.section));
    // The phase is set ahead of the tip, so it is already in place when the tip arrives.
    cell->recommendDetailView()->setRaceStatus(rowRaceStatus(*tip));
    cell->recommendDetailView()->setRecommendDetail(tip);
    // Set on each pass, to null as well, because a reused cell may still hold an earlier delegate.
    // The cast also gives null if this object does not implement the delegate interface.
    cell->setDelegate(isRowDelegate() ? std::dynamic_pointer_cast<MyRecommendTableViewCellDelegate>(sharedAs<RecommendGroupsViewController>())
                                      : std::shared_ptr<MyRecommendTableViewCellDelegate>());
    cell->setNeedsLayout();
    return cell;
}

double RecommendGroupsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyRecommendTableViewCell::RowHeight;
}

double RecommendGroupsViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double RecommendGroupsViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? FooterHeightShort : FooterHeight;
}

std::shared_ptr<kit::View> RecommendGroupsViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(headerIdentifier()));
    if (!header)
        return nullptr;
    // The first tip speaks for the whole section, as its tips were grouped by match.
    auto first = tipAt({ section, 0 });
    std::string caption;
    if (first && first->race()) {
        const auto& race = *first->race();
        std::string start;
        if (race.raceTime())
            start = DateHelpers::stringWithFormat(*race.raceTime(), HeaderTimeFormat).value_or("");
        // Missing parts stay empty while the separators remain: a match without a start time reads
        // "Cup - Reds v Blues - ".
        caption = kit::format(HeaderFormat, { race.league() ? DisplayText::name(race.league()->name()) : "", nameOf(race.host()), nameOf(race.guest()), start });
    }
    // Set even when the caption is empty, so a reused header does not keep another section's text.
    header->setLeague(caption);
    return header;
}

std::shared_ptr<kit::View> RecommendGroupsViewController::viewForFooterInSection(kit::TableView&, long)
{
    // A blank view; the visible gap between sections comes from heightForFooterInSection.
    return std::make_shared<kit::View>();
}

void RecommendGroupsViewController::myRecommendTableViewCellDidUserInfoButtonClick(MyRecommendTableViewCell& cell)
{
    // The tip is looked up from the cell's position at the time of the tap, since a cell serves
    // different tips as it is reused. A cell that has no index path any more ends in no tip, and
    // nothing opens.
    auto indexPath = tableView().indexPathForCell(&cell);
    auto tip = indexPath ? tipAt(*indexPath) : nullptr;
    auto* navigation = navigationController();
    if (tip && tip->owner() && navigation)
        TipsNavigation::openUser(*navigation, tip->owner()->userId());
}
