/*
 * Loads one day's matches page by page and notes in m_racesDate which date the held rows were
 * requested for. When a first page fails, refreshDidFail compares that note with the list's
 * current date and drops rows that belong to another one, before the usual failure handling runs.
 * Cells are chosen by match status, while their look comes from the virtual rowOptions, so a
 * derived list can change the look without replacing the cell code.
 */
#include "races/SpecificDateViewController.h"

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
constexpr double SpecificDateTableHeaderHeight = 10;
constexpr const char* SpecificDateEmptyTitleKey = "race_no_race";
constexpr const char* SpecificDatePageNameKey = "master_schedules";

}

SpecificDateViewController::SpecificDateViewController()
    : RaceListViewController(HeaderIdentifier)
{
    setShowsFirstPageFailureNotice(true);
}

void SpecificDateViewController::viewDidLoad()
{
    RaceListViewController::viewDidLoad();
    // One section per match, in the server's order.
    sections().setSortBy(RaceSortOrder::ByTime);
    view()->setBackgroundColor(kit::Color::clearColor());
    dataEmptyView()->setTitle(kit::localizedString(SpecificDateEmptyTitleKey));
    auto& table = tableView();
    table.registerClass<BeginSoonRaceTableViewCell>(CellIdentifier);
    // Despite its name, this identifier also serves live matches: cellForRowAtIndexPath uses it
    // whenever the match isn't NotBegun.
    table.registerClass<RaceTableViewCell>(FinishedCellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), SpecificDateTableHeaderHeight }));
    setAnalyticsPageName(kit::localizedString(SpecificDatePageNameKey));
}

void SpecificDateViewController::viewWillDisappear(bool animated)
{
    RaceListViewController::viewWillDisappear(animated);
    // Registered on the way out, once the base class has handled the disappearance, so that the
    // list is already up to date when it is shown again.
    observeWhileHidden(NotificationRefreshFavStatus, [this](const kit::Notification&) { beginRefresh(); });
}

std::shared_ptr<kit::HttpOperation> SpecificDateViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqDiary>();
    request->setDate(m_date);
    request->setPageNumber(page);
    // The date is copied because the owner may call setDate while the request runs. If the 10th is
    // requested and the list moves to the 11th, the rows that arrive are still noted as the
    // 10th's.
    const kit::Date date = m_date;
    auto load = listLoadHandlers<SpecificDateViewController, ResDiaryData>(page, std::move(completion), [page, date](SpecificDateViewController& self, const ResDiaryData& data) {
        self.didLoadPage(page, data.races(), data.totalCount());
        self.m_racesDate = date;
    });
    // Only a failed first page can leave another day's rows in place of a new list; a later page
    // that fails leaves the rows already loaded alone.
    if (page == RacePages::FirstPage) {
        // Held weakly, as the handlers it wraps: a list that is gone has nothing to drop.
        std::weak_ptr<SpecificDateViewController> weakSelf = sharedAs<SpecificDateViewController>();
        load.failure = [weakSelf, failure = std::move(load.failure)](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            // The rows go before the wrapped handler runs, so that it reports the failure on a
            // list that is already empty. The wrapped handler is called even when the list itself
            // is gone.
            if (auto self = weakSelf.lock())
                self->refreshDidFail();
            failure(operation, outcome);
        };
    }
    return request->request(std::move(load.success), std::move(load.failure));
}

void SpecificDateViewController::refreshDidFail()
{
    // Nothing is dropped when no load has succeeded yet, or when the rows were loaded for exactly
    // the current date and are still the right ones.
    if (!m_racesDate || m_racesDate->seconds == m_date.seconds)
        return;
    // The order matters: the sections are rebuilt from the emptied pages, and only then does the
    // table reload, so it never asks for a row that is gone.
    pages().clear();
    sections().setRaces(pages().races());
    m_racesDate.reset();
    tableView().reloadData();
}

RaceRowOptions SpecificDateViewController::rowOptions(const ResRace& race) const
{
    auto options = RaceRowOptions::forStatus(race);
    // Each match is a section of its own here, so its single row is also the last.
    options.isLastRow = true;
    options.narrowScreen = ScreenSize::isNarrow();
    return options;
}

std::shared_ptr<kit::TableViewCell> SpecificDateViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto race = raceAt(indexPath);
    const bool notBegun = race && race->raceStatus() == ResRace::NotBegun;
    // Both identifiers are dequeued as the common type RaceTableViewCell, so the code below fills
    // either kind the same way.
    auto cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(notBegun ? CellIdentifier : FinishedCellIdentifier, indexPath);
    if (!cell || !race)
        return cell;
    cell->setContent(RaceRowContent::make(*race, rowOptions(*race)));
    cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<SpecificDateViewController>()));
    return cell;
}
