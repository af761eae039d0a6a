/*
 * Drives a table of matches from two stores: the pages loaded so far and the sections built from
 * them. A load adds its page, rebuilds the sections from all the matches held and reloads the
 * table; a change of the match order only switches the shape and reloads. The table's questions
 * and the row taps go through the sections, so an index path is read in the order in force.
 * Favourite changes are shown directly on the visible cells, without a reload.
 */
#include "races/RaceListViewController.h"

#include "kit/ui/NavigationController.h"
#include "races/RaceFavouriteToggle.h"
#include "service/ServiceNotifications.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/ScreenSize.h"
#include "ui/openers/DetailOpener.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"

namespace {

// Layout.
constexpr double FooterHeightShort = 5;
constexpr double FooterHeight = 7.5;

}

RaceListViewController::RaceListViewController(const char* headerIdentifier)
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
    , m_headerIdentifier(headerIdentifier)
{
}

// The sections are rebuilt from all pages, not just the new one: by league, a later page's match
// can join a section already on screen. Both stores must be up to date before the reload, which
// makes the table ask for its shape again.
void RaceListViewController::didLoadPage(uint64_t page, const ModelList<ResRace>& races, unsigned long totalCount)
{
    m_pages.addPage(page, races, totalCount);
    m_sections.setRaces(m_pages.races());
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> RaceListViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(RacePages::FirstPage, std::move(completion));
}

// Asks for the page number the store holds, which moves only when an answer is added, so a retry
// after a failure repeats the same page.
std::shared_ptr<kit::HttpOperation> RaceListViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.pageNumber(), std::move(completion));
}

bool RaceListViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMoreData();
}

void RaceListViewController::followStoredRaceOrder()
{
    // Read once here because the notification only tells of later changes.
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    observeNotification(NotificationRaceSortByChanged, [this](const kit::Notification&) { didSortByChanged(); });
}

void RaceListViewController::didSortByChanged()
{
    m_sections.setSortBy(KXConfigManager::sharedInstance().raceSortBy());
    // The new order is taken even before the view is loaded; only the reload needs a table.
    if (isViewLoaded())
        tableView().reloadData();
}

std::shared_ptr<ResRace> RaceListViewController::raceAt(const kit::IndexPath& indexPath) const
{
    return m_sections.raceAt(indexPath);
}

long RaceListViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_sections.numberOfSections();
}

long RaceListViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return m_sections.numberOfRows(section);
}

double RaceListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double RaceListViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double RaceListViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? FooterHeightShort : FooterHeight;
}

std::shared_ptr<kit::View> RaceListViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(m_headerIdentifier));
    auto first = m_sections.raceAt({ section, 0 });
    // Without a reusable header of the expected type, the section gets no header view.
    if (!header)
        return nullptr;
    // The title is set even when the section has no match, so a reused header does not keep
    // another league's name.
    header->setLeague(first ? DisplayText::name(first->leagueName()) : std::string());
    return header;
}

std::shared_ptr<kit::View> RaceListViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void RaceListViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    openRaceDetailAt(indexPath);
}

void RaceListViewController::openRaceDetailAt(const kit::IndexPath& indexPath)
{
    // The path may lie outside the current shape, and the list may not be in a navigation
    // controller; either way nothing opens.
    auto race = m_sections.raceAt(indexPath);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}

void RaceListViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? m_sections.raceAt(*indexPath) : nullptr;
    if (!race)
        return;
    // The answer may come after the list is gone, so the callback holds the list weakly but the
    // match strongly.
    std::weak_ptr<RaceListViewController> weakSelf = sharedAs<RaceListViewController>();
    RaceFavouriteToggle::toggle(race, [weakSelf, race](const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock()) {
            // Finds the row again by its match rather than keeping the tapped cell, which may show
            // another match by the time the answer comes.
            self->showFavouriteOf(*race);
            self->sharedHudWithError(outcome, [] {});
        }
    });
    // Shows the match's state right after the toggle call, before waiting for the answer.
    cell.addFavButton()->setSelected(race->isFaved());
}

void RaceListViewController::showFavouriteOf(const ResRace& race)
{
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(visible);
        auto indexPath = cell ? tableView().indexPathForCell(cell.get()) : std::nullopt;
        // Compares object identity, not ids: if a reload has replaced the match with a new object,
        // no star is touched here.
        if (indexPath && m_sections.raceAt(*indexPath).get() == &race)
            cell->addFavButton()->setSelected(race.isFaved());
    }
}
