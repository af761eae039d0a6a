/*
 * Feeds the shared match list with pages of ReqRaces and draws each match in one of two cell
 * classes, chosen by whether it has begun. The league and team ids are read each time loadPage
 * builds a request, so they must be set before the first load. Cells and star taps find their
 * match by index path through raceAt, and both cope with finding none. A star tap shows its result
 * at once, and a failure callback shows the match's state again.
 */
#include "races/RacesViewController.h"

#include "kit/ui/Screen.h"
#include "races/RaceFavouriteToggle.h"
#include "service/models/ResRacesData.h"
#include "service/requests/ReqRaces.h"
#include "ui/ScreenSize.h"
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
    auto options = RaceRowOptions::forStatus(race);
    options.isLastRow = isLastRow;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

RacesViewController::RacesViewController()
    : RaceListViewController(HeaderIdentifier)
{
    setShowsFirstPageFailureNotice(false);
}

void RacesViewController::viewDidLoad()
{
    RaceListViewController::viewDidLoad();
    // Set before any load, so that the first page is already grouped by league.
    sections().setSortBy(RaceSortOrder::ByLeague);
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.registerClass<RaceTableViewCell>(CellIdentifier);
    table.registerClass<BeginSoonRaceTableViewCell>(BeginSoonCellIdentifier);
    // Must be the same identifier that the constructor hands to the base class.
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), RacesTableHeaderHeight }));
    // Comes last, because the rows this load brings need the cell classes registered above.
    beginFirstRefreshAfterDelay();
}

std::shared_ptr<kit::HttpOperation> RacesViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqRaces>();
    request->setPageNumber(page);
    request->setPerPageCount(PerPage);
    // Both ids are passed on as they are, set or not; the choice between league and team isn't
    // made here.
    request->setLeagueId(m_leagueId);
    request->setTeamId(m_teamId);
    auto load = racePageHandlers<ResRacesData>(page, std::move(completion));
    return request->request(std::move(load.success), std::move(load.failure));
}

std::shared_ptr<kit::TableViewCell> RacesViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto race = raceAt(indexPath);
    const bool notBegun = race && race->raceStatus() == ResRace::NotBegun;
    std::shared_ptr<RaceTableViewCell> cell;
    if (notBegun)
        cell = table.dequeueReusableCellWithIdentifier<BeginSoonRaceTableViewCell>(BeginSoonCellIdentifier, indexPath);
    else
        cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(CellIdentifier, indexPath);
    // Without a match the plain cell is returned unfilled, since the table still expects a cell
    // for the row.
    if (!cell || !race)
        return cell;
    // Content and delegate are set on each call, because a dequeued cell may have served another
    // match before.
    cell->setContent(RaceRowContent::make(*race, rowOptions(*race, sections().isLastRow(indexPath))));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<RacesViewController>()));
    return cell;
}

double RacesViewController::heightForFooterInSection(kit::TableView&, long)
{
    return RacesFooterHeight;
}

void RacesViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    openRaceDetailAt(indexPath);
}

void RacesViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    // The match is looked up by the cell's present place in the table; a cell that has no place
    // there ends the action.
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? raceAt(*indexPath) : nullptr;
    if (!race)
        return;
    // Held weakly so that a running request doesn't keep a closed screen alive. The match itself
    // is captured strongly, as the failure callback needs it.
    std::weak_ptr<RacesViewController> weakSelf = sharedAs<RacesViewController>();
    auto operation = RaceFavouriteToggle::toggle(
        race,
        [weakSelf, race](const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock()) {
                // Goes by the match and not by the tapped cell, which may have been reused for
                // another row by the time the answer comes.
                self->showFavouriteOf(*race);
                self->sharedHudWithError(outcome, [] {});
            }
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->hideHud();
        });
    // Read after toggle returns, so the star shows the state the match has now, without waiting
    // for the request.
    cell.addFavButton()->setSelected(race->isFaved());
    // The spinner needs a running operation; when toggle returns none, there is nothing to wait
    // for.
    if (operation)
        sharedHudWithOperation(operation);
}
