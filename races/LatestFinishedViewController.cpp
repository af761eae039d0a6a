#include "races/LatestFinishedViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResDiaryData.h"
#include "service/requests/ReqDiary.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/ScreenSize.h"
#include "ui/openers/DetailOpener.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"

namespace {

// Layout.
constexpr double LatestFinishedTableHeaderHeight = 10;
constexpr double LatestFinishedFooterHeightShort = 5;
constexpr double LatestFinishedFooterHeight = 7.5;
// The analytics page name and the segment's title.
constexpr const char* LatestFinishedPageNameKey = "race_ended";

// How this list shows a match: finished, with its final record and time-line.
RaceRowOptions finishedRowOptions(bool isLastRow)
{
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::Finished;
    options.isLastRow = isLastRow;
    options.showsEventsGraph = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

LatestFinishedViewController::LatestFinishedViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void LatestFinishedViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.registerClass<RaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), LatestFinishedTableHeaderHeight }));
    observeNotification(NotificationRaceSortByChanged, [this](const kit::Notification&) { didSortByChanged(); });
    beginRefresh();
}

void LatestFinishedViewController::viewWillAppear(bool animated)
{
    BaseTableViewRefreshController::viewWillAppear(animated);
    kit::AnalyticsReporter::shared().beginPage(kit::localizedString(LatestFinishedPageNameKey));
}

void LatestFinishedViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    kit::AnalyticsReporter::shared().endPage(kit::localizedString(LatestFinishedPageNameKey));
}

std::shared_ptr<kit::HttpOperation> LatestFinishedViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setLast(true);
    request->setPageNumber(page);
    // A list load holds the screen until its request ends.
    auto self = sharedAs<LatestFinishedViewController>();
    return request->request(
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResDiaryData>& data) {
            if (data)
                self->didLoadPage(page, *data);
            completion(operation, RequestOutcome::succeeded());
        },
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            // The base shows a failed load more's error itself.
            if (page == RacePages::FirstPage)
                self->sharedHudWithError(outcome, [] {});
            completion(operation, outcome);
        });
}

void LatestFinishedViewController::didLoadPage(uint64_t page, const ResDiaryData& data)
{
    if (page == RacePages::FirstPage)
        m_pages.takeFirstPage(data.races(), data.totalCount());
    else
        m_pages.takeNextPage(data.races());
    m_sections.setRaces(m_pages.races());
    tableView().reloadData();
    // Matches that a later page brings after an empty first one are shown, not left under the
    // empty view.
    if (page != RacePages::FirstPage && hasData())
        dataEmptyView()->setHidden(true);
}

std::shared_ptr<kit::HttpOperation> LatestFinishedViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(RacePages::FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> LatestFinishedViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.pageNumber(), std::move(completion));
}

bool LatestFinishedViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMoreData();
}

void LatestFinishedViewController::didSortByChanged()
{
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    if (isViewLoaded())
        tableView().reloadData();
}

long LatestFinishedViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_sections.numberOfSections();
}

long LatestFinishedViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return m_sections.numberOfRows(section);
}

std::shared_ptr<kit::TableViewCell> LatestFinishedViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(CellIdentifier, indexPath);
    auto race = m_sections.raceAt(indexPath);
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, finishedRowOptions(m_sections.isLastRow(indexPath))));
    return cell;
}

double LatestFinishedViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double LatestFinishedViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double LatestFinishedViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? LatestFinishedFooterHeightShort : LatestFinishedFooterHeight;
}

std::shared_ptr<kit::View> LatestFinishedViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    auto first = m_sections.raceAt({ section, 0 });
    if (!header)
        return nullptr;
    header->leagueNameLabel()->setText(first ? DisplayText::name(first->leagueName()) : std::string());
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::View> LatestFinishedViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void LatestFinishedViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto race = m_sections.raceAt(indexPath);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}
