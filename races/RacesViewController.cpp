#include "races/RacesViewController.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "races/RaceFavouriteToggle.h"
#include "service/models/ResRacesData.h"
#include "service/requests/ReqRaces.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/ScreenSize.h"
#include "ui/openers/DetailOpener.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"

namespace {

// Layout.
constexpr double RacesTableHeaderHeight = 10;
constexpr double RacesFooterHeight = 10;

// How this list shows a match: in the phase of its status, live rows with the green opening line.
RaceRowOptions rowOptions(const ResRace& race, bool isLastRow)
{
    RaceRowOptions options;
    switch (race.raceStatus()) {
    case ResRace::NotBegun:
        options.phase = RaceRowOptions::Phase::NotBegun;
        break;
    case ResRace::Finished:
        options.phase = RaceRowOptions::Phase::Finished;
        break;
    default:
        options.phase = RaceRowOptions::Phase::Live;
        options.greenOpeningLine = true;
        break;
    }
    options.isLastRow = isLastRow;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

RacesViewController::RacesViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void RacesViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    m_sections.setSortBy(RaceSortOrder::ByLeague);
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.registerClass<RaceTableViewCell>(CellIdentifier);
    table.registerClass<BeginSoonRaceTableViewCell>(BeginSoonCellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), RacesTableHeaderHeight }));
    std::weak_ptr<RacesViewController> weakSelf = sharedAs<RacesViewController>();
    kit::RunLoop::main().afterDelay(FirstLoadDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->beginRefresh();
    });
}

std::shared_ptr<kit::HttpOperation> RacesViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqRaces>();
    request->setPageNumber(page);
    request->setPerPageCount(PerPage);
    request->setLeagueId(m_leagueId);
    request->setTeamId(m_teamId);
    // A list load holds the screen until its request ends.
    auto self = sharedAs<RacesViewController>();
    return request->request(
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResRacesData>& data) {
            if (data)
                self->didLoadPage(page, *data);
            completion(operation, RequestOutcome::succeeded());
        },
        [completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) { completion(operation, outcome); });
}

void RacesViewController::didLoadPage(uint64_t page, const ResRacesData& data)
{
    if (page == RacePages::FirstPage)
        m_pages.takeFirstPage(data.races(), data.totalCount());
    else
        m_pages.takeNextPage(data.races());
    m_sections.setRaces(m_pages.races());
    tableView().reloadData();
    if (page != RacePages::FirstPage && hasData())
        dataEmptyView()->setHidden(true);
}

std::shared_ptr<kit::HttpOperation> RacesViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(RacePages::FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> RacesViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.pageNumber(), std::move(completion));
}

bool RacesViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMoreData();
}

long RacesViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_sections.numberOfSections();
}

long RacesViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return m_sections.numberOfRows(section);
}

std::shared_ptr<kit::TableViewCell> RacesViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto race = m_sections.raceAt(indexPath);
    const bool notBegun = race && race->raceStatus() == ResRace::NotBegun;
    std::shared_ptr<RaceTableViewCell> cell;
    if (notBegun)
        cell = table.dequeueReusableCellWithIdentifier<BeginSoonRaceTableViewCell>(BeginSoonCellIdentifier, indexPath);
    else
        cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(CellIdentifier, indexPath);
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, rowOptions(*race, m_sections.isLastRow(indexPath))));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<RacesViewController>()));
    return cell;
}

double RacesViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double RacesViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double RacesViewController::heightForFooterInSection(kit::TableView&, long)
{
    return RacesFooterHeight;
}

std::shared_ptr<kit::View> RacesViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    auto first = m_sections.raceAt({ section, 0 });
    if (!header)
        return nullptr;
    header->leagueNameLabel()->setText(first ? DisplayText::name(first->leagueName()) : std::string());
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::View> RacesViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void RacesViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    auto race = m_sections.raceAt(indexPath);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}

void RacesViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? m_sections.raceAt(*indexPath) : nullptr;
    if (!race)
        return;
    std::weak_ptr<RacesViewController> weakSelf = sharedAs<RacesViewController>();
    auto operation = RaceFavouriteToggle::toggle(
        race,
        [weakSelf, race](const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock()) {
                self->showFavouriteOf(*race);
                self->sharedHudWithError(outcome, [] {});
            }
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->hideHud();
        });
    cell.addFavButton()->setSelected(race->isFaved());
    if (operation)
        sharedHudWithOperation(operation);
}

void RacesViewController::showFavouriteOf(const ResRace& race)
{
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(visible);
        auto indexPath = cell ? tableView().indexPathForCell(cell.get()) : std::nullopt;
        if (indexPath && m_sections.raceAt(*indexPath).get() == &race)
            cell->addFavButton()->setSelected(race.isFaved());
    }
}
