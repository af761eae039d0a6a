#include "races/BeginSoonViewController.h"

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
constexpr double TableHeaderHeight = 10;
constexpr double FooterHeightShort = 5;
constexpr double FooterHeight = 7.5;
// The analytics page name and the segment's title.
constexpr const char* PageNameKey = "race_begin_soon";

// How this list shows a match: not begun, with its focus level.
RaceRowOptions notBegunRowOptions(bool isLastRow)
{
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::NotBegun;
    options.isLastRow = isLastRow;
    options.showsFocus = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

BeginSoonViewController::BeginSoonViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void BeginSoonViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.registerClass<BeginSoonRaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), TableHeaderHeight }));
    observeNotification(NotificationRaceSortByChanged, [this](const kit::Notification&) { didSortByChanged(); });
    beginRefresh();
}

void BeginSoonViewController::viewWillAppear(bool animated)
{
    // Ends the observation made while hidden.
    BaseTableViewRefreshController::viewWillAppear(animated);
    kit::AnalyticsReporter::shared().beginPage(kit::localizedString(PageNameKey));
}

void BeginSoonViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    kit::AnalyticsReporter::shared().endPage(kit::localizedString(PageNameKey));
    // A favourite changed elsewhere while the list is hidden reloads it from page 1 at once.
    observeWhileHidden(NotificationRefreshFavStatus, [this](const kit::Notification&) { beginRefresh(); });
}

std::shared_ptr<kit::HttpOperation> BeginSoonViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setPageNumber(page);
    // A list load holds the screen until its request ends.
    auto self = sharedAs<BeginSoonViewController>();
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

void BeginSoonViewController::didLoadPage(uint64_t page, const ResDiaryData& data)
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

std::shared_ptr<kit::HttpOperation> BeginSoonViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(RacePages::FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> BeginSoonViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.pageNumber(), std::move(completion));
}

bool BeginSoonViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMoreData();
}

void BeginSoonViewController::didSortByChanged()
{
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    if (isViewLoaded())
        tableView().reloadData();
}

long BeginSoonViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_sections.numberOfSections();
}

long BeginSoonViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return m_sections.numberOfRows(section);
}

std::shared_ptr<kit::TableViewCell> BeginSoonViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<BeginSoonRaceTableViewCell>(CellIdentifier, indexPath);
    auto race = m_sections.raceAt(indexPath);
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, notBegunRowOptions(m_sections.isLastRow(indexPath))));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<BeginSoonViewController>()));
    return cell;
}

double BeginSoonViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double BeginSoonViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double BeginSoonViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? FooterHeightShort : FooterHeight;
}

std::shared_ptr<kit::View> BeginSoonViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    auto first = m_sections.raceAt({ section, 0 });
    if (!header)
        return nullptr;
    header->leagueNameLabel()->setText(first ? DisplayText::name(first->leagueName()) : std::string());
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::View> BeginSoonViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void BeginSoonViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto race = m_sections.raceAt(indexPath);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}

void BeginSoonViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? m_sections.raceAt(*indexPath) : nullptr;
    if (!race)
        return;
    std::weak_ptr<BeginSoonViewController> weakSelf = sharedAs<BeginSoonViewController>();
    RaceFavouriteToggle::toggle(race, [weakSelf, race](const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock()) {
            self->showFavouriteOf(*race);
            self->sharedHudWithError(outcome, [] {});
        }
    });
    cell.addFavButton()->setSelected(race->isFaved());
}

void BeginSoonViewController::showFavouriteOf(const ResRace& race)
{
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(visible);
        auto indexPath = cell ? tableView().indexPathForCell(cell.get()) : std::nullopt;
        if (indexPath && m_sections.raceAt(*indexPath).get() == &race)
            cell->addFavButton()->setSelected(race.isFaved());
    }
}
