/*
 * Supplies the two things RaceListViewController needs for finished matches: the request for a
 * page and the filling of a row. loadPage sends the request and leaves the answer to the handlers
 * from racePageHandlers; cellForRowAtIndexPath then reads the matches back through raceAt and
 * sections().
 */
#include "races/LatestFinishedViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Screen.h"
#include "service/models/ResDiaryData.h"
#include "service/requests/ReqDiary.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"

namespace {

// Layout.
constexpr double LatestFinishedTableHeaderHeight = 10;
// The analytics page name and the segment's title.
constexpr const char* LatestFinishedPageNameKey = "race_ended";

// How this list shows a match: finished, with its final record and time-line.
RaceRowOptions finishedRowOptions(bool isLastRow)
{
    // Only isLastRow differs from row to row; the phase and the time-line are fixed for this list.
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::Finished;
    options.isLastRow = isLastRow;
    options.showsEventsGraph = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

LatestFinishedViewController::LatestFinishedViewController()
    : RaceListViewController(HeaderIdentifier)
{
    setShowsFirstPageFailureNotice(true);
}

void LatestFinishedViewController::viewDidLoad()
{
    RaceListViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(LatestFinishedPageNameKey));
    followStoredRaceOrder();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.registerClass<RaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    // An empty view that only leaves a gap of 10 above the first row.
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), LatestFinishedTableHeaderHeight }));
    // Comes last, so the cell and header classes are registered before an answer can make the
    // table ask for rows.
    beginRefresh();
}

std::shared_ptr<kit::HttpOperation> LatestFinishedViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setLast(true);
    request->setPageNumber(page);
    // Must be given the same page as the request above, so the answer is handled as the page that
    // was asked for.
    auto load = racePageHandlers<ResDiaryData>(page, std::move(completion));
    return request->request(std::move(load.success), std::move(load.failure));
}

std::shared_ptr<kit::TableViewCell> LatestFinishedViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(CellIdentifier, indexPath);
    auto race = raceAt(indexPath);
    // The table still needs a cell when the match is missing, so it is returned unfilled.
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, finishedRowOptions(sections().isLastRow(indexPath))));
    return cell;
}
