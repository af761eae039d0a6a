/*
 * Shows the matches about to begin by supplying the match list base with a request, a cell type
 * and row options. The base calls back into loadPage for a page, and racePageHandlers turns the
 * answer into stored matches. cellForRowAtIndexPath then reads them through raceAt and sections,
 * so this class keeps no match data of its own.
 */
#include "races/BeginSoonViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Screen.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResDiaryData.h"
#include "service/requests/ReqDiary.h"
#include "ui/ScreenSize.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"

namespace {

// Layout.
constexpr double TableHeaderHeight = 10;
// The analytics page name and the segment's title.
constexpr const char* PageNameKey = "race_begin_soon";

// How this list shows a match: not begun, with its focus level.
RaceRowOptions notBegunRowOptions(bool isLastRow)
{
    // Built anew for every row, because isLastRow depends on the row's place in its section.
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::NotBegun;
    options.isLastRow = isLastRow;
    options.showsFocus = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

}

BeginSoonViewController::BeginSoonViewController()
    : RaceListViewController(HeaderIdentifier)
{
    setShowsFirstPageFailureNotice(true);
}

void BeginSoonViewController::viewDidLoad()
{
    RaceListViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(PageNameKey));
    followStoredRaceOrder();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    // The cell and header classes are registered before the first refresh below, since rows are
    // dequeued by these identifiers once matches arrive.
    table.registerClass<BeginSoonRaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), TableHeaderHeight }));
    beginRefresh();
}

void BeginSoonViewController::viewWillDisappear(bool animated)
{
    RaceListViewController::viewWillDisappear(animated);
    // A favourite changed elsewhere while the list is hidden reloads it from page 1 at once.
    observeWhileHidden(NotificationRefreshFavStatus, [this](const kit::Notification&) { beginRefresh(); });
}

std::shared_ptr<kit::HttpOperation> BeginSoonViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setPageNumber(page);
    // The page number goes to the handlers as well as to the request, so the answer is stored as
    // the page that was asked for.
    auto load = racePageHandlers<ResDiaryData>(page, std::move(completion));
    return request->request(std::move(load.success), std::move(load.failure));
}

std::shared_ptr<kit::TableViewCell> BeginSoonViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<BeginSoonRaceTableViewCell>(CellIdentifier, indexPath);
    auto race = raceAt(indexPath);
    // An index path without a match gets the dequeued cell back, with neither content nor delegate
    // set here.
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, notBegunRowOptions(sections().isLastRow(indexPath))));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<BeginSoonViewController>()));
    return cell;
}
