#include "races/SpecificDateViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "races/RaceFavouriteToggle.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResDiaryData.h"
#include "service/requests/ReqDiary.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/ScreenSize.h"
#include "ui/openers/DetailOpener.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"

namespace {

// Layout.
constexpr double SpecificDateTableHeaderHeight = 10;
constexpr double SpecificDateFooterHeightShort = 5;
constexpr double SpecificDateFooterHeight = 7.5;
constexpr const char* SpecificDateEmptyTitleKey = "race_no_race";
constexpr const char* SpecificDatePageNameKey = "master_schedules";

}

SpecificDateViewController::SpecificDateViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void SpecificDateViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    dataEmptyView()->setTitle(kit::localizedString(SpecificDateEmptyTitleKey));
    auto& table = tableView();
    table.registerClass<BeginSoonRaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableViewCell>(FinishedCellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), SpecificDateTableHeaderHeight }));
    m_analyticsPageName = kit::localizedString(SpecificDatePageNameKey);
}

void SpecificDateViewController::viewWillAppear(bool animated)
{
    BaseTableViewRefreshController::viewWillAppear(animated);
    kit::AnalyticsReporter::shared().beginPage(m_analyticsPageName);
}

void SpecificDateViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    kit::AnalyticsReporter::shared().endPage(m_analyticsPageName);
    observeWhileHidden(NotificationRefreshFavStatus, [this](const kit::Notification&) { beginRefresh(); });
}

std::shared_ptr<kit::HttpOperation> SpecificDateViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setDate(m_date);
    request->setPageNumber(page);
    const kit::Date date = m_date;
    auto self = sharedAs<SpecificDateViewController>();
    return request->request(
        [self, page, date, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResDiaryData>& data) {
            if (data) {
                self->didLoadPage(page, data->races(), data->totalCount());
                self->m_racesDate = date;
            }
            completion(operation, RequestOutcome::succeeded());
        },
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            if (page == RacePages::FirstPage) {
                self->refreshDidFail();
                self->sharedHudWithError(outcome, [] {});
            }
            completion(operation, outcome);
        });
}

void SpecificDateViewController::refreshDidFail()
{
    if (!m_racesDate || m_racesDate->seconds == m_date.seconds)
        return;
    m_pages = RacePages {};
    m_racesDate.reset();
    tableView().reloadData();
}

void SpecificDateViewController::didLoadPage(uint64_t page, const ModelList<ResRace>& races, unsigned long totalCount)
{
    if (page == RacePages::FirstPage)
        m_pages.takeFirstPage(races, totalCount);
    else
        m_pages.takeNextPage(races);
    tableView().reloadData();
    // Matches that a later page brings after an empty first one are shown, not left under the
    // empty view.
    if (page != RacePages::FirstPage && hasData())
        dataEmptyView()->setHidden(true);
}

std::shared_ptr<kit::HttpOperation> SpecificDateViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(RacePages::FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> SpecificDateViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.pageNumber(), std::move(completion));
}

bool SpecificDateViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMoreData();
}

RaceRowOptions SpecificDateViewController::rowOptions(const ResRace& race) const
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
        break;
    }
    options.score = RaceRowOptions::Score::Final;
    options.isLastRow = true;
    options.greenOpeningLine = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

std::shared_ptr<ResRace> SpecificDateViewController::raceAt(long section) const
{
    const auto& races = m_pages.races();
    return section >= 0 && static_cast<size_t>(section) < races.size() ? races[static_cast<size_t>(section)] : nullptr;
}

long SpecificDateViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(m_pages.races().size());
}

long SpecificDateViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return raceAt(section) ? 1 : 0;
}

std::shared_ptr<kit::TableViewCell> SpecificDateViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto race = raceAt(indexPath.section);
    const bool notBegun = race && race->raceStatus() == ResRace::NotBegun;
    auto cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(notBegun ? CellIdentifier : FinishedCellIdentifier, indexPath);
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, rowOptions(*race)));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<SpecificDateViewController>()));
    return cell;
}

double SpecificDateViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double SpecificDateViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double SpecificDateViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? SpecificDateFooterHeightShort : SpecificDateFooterHeight;
}

std::shared_ptr<kit::View> SpecificDateViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    if (!header)
        return nullptr;
    auto race = raceAt(section);
    header->leagueNameLabel()->setText(race ? DisplayText::name(race->leagueName()) : std::string());
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::View> SpecificDateViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void SpecificDateViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto race = raceAt(indexPath.section);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}

void SpecificDateViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? raceAt(indexPath->section) : nullptr;
    if (!race)
        return;
    std::weak_ptr<SpecificDateViewController> weakSelf = sharedAs<SpecificDateViewController>();
    RaceFavouriteToggle::toggle(race, [weakSelf, race](const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock()) {
            self->showFavouriteOf(*race);
            self->sharedHudWithError(outcome, [] {});
        }
    });
    cell.addFavButton()->setSelected(race->isFaved());
}

void SpecificDateViewController::showFavouriteOf(const ResRace& race)
{
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(visible);
        auto indexPath = cell ? tableView().indexPathForCell(cell.get()) : std::nullopt;
        if (indexPath && raceAt(indexPath->section).get() == &race)
            cell->addFavButton()->setSelected(race.isFaved());
    }
}
