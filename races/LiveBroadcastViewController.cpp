/*
 * Shows the live matches and keeps them current. A full load fills m_list and starts a repeating
 * timer, whose ticks send the last marker and merge the answer into m_list. makeTableDatasource
 * derives m_filtedArray and from it the sections in m_tableDataSourceArray, which the table
 * callbacks read. A merge refills single rows where the layout held and reloads otherwise; goals
 * it finds go to PushNotificationManager. Leaving the screen or the foreground stops the timer,
 * and m_isInForeground keeps a late answer from starting it again.
 */
#include "races/LiveBroadcastViewController.h"

#include "kit/base/Date.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/HttpOperation.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ReqClearLastVisitTime.h"
#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqLiveBroadcast.h"
#include "service/requests/ReqUnfavRace.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/ScreenSize.h"
#include "ui/TableViewAdditional.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/openers/DetailOpener.h"
#include "ui/races/RaceArrayAdditional.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"

#include <algorithm>
#include <functional>

namespace {

// Layout.
constexpr double LiveBroadcastTableHeaderHeight = 7.5;
constexpr double LiveBroadcastFooterHeightShort = 5;
constexpr double LiveBroadcastFooterHeight = 7.5;
constexpr const char* EmptyImage = "live_broatcast_enpty";
// The marker of a full load.
constexpr const char* FullLoadMarker = "0";

// The texts of the match that name its league and teams.
std::string hostName(const ResRace& race)
{
    // A match without a host gives an empty name, so the goal texts can be built without checks of
    // their own.
    return race.host() ? DisplayText::name(race.host()->name()) : "";
}
std::string guestName(const ResRace& race)
{
    return race.guest() ? DisplayText::name(race.guest()->name()) : "";
}

// Two records that both lack an id do not count as the same match; without that test, two empty
// ids would compare equal.
bool sameId(const ResRace& a, const ResRace& b)
{
    return a.id() && b.id() && *a.id() == *b.id();
}

// How this list shows a match: live, the running score and the live line, the focus level and
// the time-line, the half-time setting, and the names of the teams whose goals it found.
RaceRowOptions liveRowOptions(bool isLastRow)
{
    // Built anew for each fill, because the goal highlights, the current time and the half-time
    // setting may have changed since the last one.
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::Live;
    options.score = RaceRowOptions::Score::Running;
    options.isLastRow = isLastRow;
    options.showsLiveLine = true;
    options.showsFocus = true;
    options.showsEventsGraph = true;
    options.showHalfPankou = KXConfigManager::sharedInstance().showHalfPankou();
    options.narrowScreen = ScreenSize::isNarrow();
    options.goalFlashes = PushNotificationManager::sharedInstance().goalFlashArray();
    options.now = kit::Date::now();
    return options;
}

}

LiveBroadcastViewController::LiveBroadcastViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(true);
}

LiveBroadcastViewController::~LiveBroadcastViewController()
{
    // Ends the timer at once instead of leaving it until its next tick finds the list gone.
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

void LiveBroadcastViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString("race_broadcasting"));
    // Kept as a copy so that all rows are built with one order; didSortByChanged is what brings it
    // up to date.
    m_sortBy = KXConfigManager::sharedInstance().raceSortBy();
    dataEmptyView()->imageView().setImage(kit::Image::imageNamed(EmptyImage));
    dataEmptyView()->setTitleLabelColor(kit::Color::whiteColor());
    dataEmptyView()->setTitle(kit::localizedString("race_no_live_race"));
    // Clear, so the background picture of the hosting screen can show through.
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.setTableHeaderView(std::make_shared<kit::View>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), LiveBroadcastTableHeaderHeight }));
    table.setBackgroundView(nullptr);
    table.registerClass<RaceTableViewCell>(CellIdentifier);
    table.registerClass<RaceTableSectionHeaderView>(HeaderIdentifier);

    observeNotification(NotificationRaceSortByChanged, [this](const kit::Notification&) { didSortByChanged(); });
    std::weak_ptr<LiveBroadcastViewController> weakSelf = sharedAs<LiveBroadcastViewController>();
    // Held weakly, since the list may have gone before the delay ends.
    kit::RunLoop::main().afterDelay(FirstLoadDelay, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->m_isInForeground = true;
            self->beginRefresh();
        }
    });
}

void LiveBroadcastViewController::viewWillAppear(bool animated)
{
    BaseTableViewRefreshController::viewWillAppear(animated);
    m_isInForeground = true;
    removeOldFlashData();
    // Keeps the display from going dark while the user only watches the scores; viewWillDisappear
    // turns this off again.
    kit::Application::sharedApplication().setIdleTimerDisabled(true);
    observeAppLifecycle();
    // A timer exists only after an answer with matches, so a first appearance skips this and
    // leaves loading to the delayed refresh from viewDidLoad. On a return it fetches everything
    // again, and that answer restarts the timer.
    if (m_updateTimer)
        updateData();
}

void LiveBroadcastViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    // Cleared before the timer is stopped, so an answer still on its way finds it false in
    // restartTimer and starts no new one.
    m_isInForeground = false;
    stopTimer();
    clearLastVisitTime();
    kit::Application::sharedApplication().setIdleTimerDisabled(false);
}

void LiveBroadcastViewController::observeAppLifecycle()
{
    // Made as the list appears, so they end as it begins to disappear.
    observeWhileVisible(kit::ApplicationDidEnterBackgroundNotification, [this](const kit::Notification&) { didEnterBackground(); });
    observeWhileVisible(kit::ApplicationWillEnterForegroundNotification, [this](const kit::Notification&) { willEnterForeground(); });
}

void LiveBroadcastViewController::didEnterBackground()
{
    // The same steps as on disappearing, because going to the background does not by itself take
    // the view off the screen.
    m_isInForeground = false;
    stopTimer();
    clearLastVisitTime();
}

void LiveBroadcastViewController::willEnterForeground()
{
    // Has to be true before the refresh is answered, otherwise restartTimer would refuse and the
    // scores would stand still.
    m_isInForeground = true;
    beginRefresh();
}

void LiveBroadcastViewController::didSortByChanged()
{
    // Needs no request: the records already held are only grouped again.
    m_sortBy = KXConfigManager::sharedInstance().raceSortBy();
    dealTableDatasource();
}

// Null is allowed and means that no filter applies; the rows are then made from all records.
void LiveBroadcastViewController::setRaceFilterByObject(std::shared_ptr<RaceFilterByObject> filter)
{
    m_raceFilterByObject = std::move(filter);
    dealTableDatasource();
}

void LiveBroadcastViewController::stopTimer()
{
    // The reference stays: it tells later that a timer was made once.
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

void LiveBroadcastViewController::restartTimer()
{
    // The old timer goes first, so two of them do not tick side by side.
    stopTimer();
    if (!m_isInForeground)
        return;
    std::weak_ptr<LiveBroadcastViewController> weakSelf = sharedAs<LiveBroadcastViewController>();
    // The timer repeats and holds the list weakly, so a tick that finds the list gone has to end
    // the timer itself.
    m_updateTimer = kit::RunLoop::main().scheduleTimer(UpdateInterval, true, [weakSelf](kit::Timer& timer) {
        if (auto self = weakSelf.lock())
            self->liveBroadcastUpdate();
        else
            timer.invalidate();
    });
}

std::shared_ptr<kit::HttpOperation> LiveBroadcastViewController::loadLiveBroadcast(std::string mt, ReqLiveBroadcast::ModelHandler success,
    ReqLiveBroadcast::FailureHandler failure)
{
    auto request = std::make_shared<ReqLiveBroadcast>();
    request->setMt(std::move(mt));
    // Full loads and timer ticks both pass through here, so m_list prepares each request before it
    // is sent.
    m_list.prepareRequest(*request);
    return request->request(std::move(success), std::move(failure));
}

std::shared_ptr<kit::HttpOperation> LiveBroadcastViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    // The timer and any running load end first: a late update must not be merged into records that
    // the full answer is about to replace.
    stopTimer();
    if (m_updateOP)
        m_updateOP->cancel();
    // The list's handlers hold it weakly; a failure shows in the HUD (showsFirstPageFailureNotice).
    auto load = listLoadHandlers<LiveBroadcastViewController, ResLiveBroadcastData>(FirstPage, std::move(completion), [](LiveBroadcastViewController& self, const ResLiveBroadcastData& data) { self.takeFullAnswer(data); });
    // Full loads and ticks share m_updateOP, which is how either of them can cancel what the other
    // left running.
    m_updateOP = loadLiveBroadcast(FullLoadMarker, std::move(load.success), std::move(load.failure));
    return m_updateOP;
}

void LiveBroadcastViewController::takeFullAnswer(const ResLiveBroadcastData& data)
{
    // An empty answer starts no timer, so there is no polling while there are no live matches.
    bool hasMatches = data.races() && !data.races()->empty();
    if (hasMatches)
        restartTimer();
    // The next tick sends this marker, so it has to come from the same answer as the records
    // stored below.
    m_mt = data.mt();
    m_list.takeFullAnswer(data);
    dealTableDatasource();
}

void LiveBroadcastViewController::updateData()
{
    // Not a load of the refresh base: the reload holds the list weakly.
    std::weak_ptr<LiveBroadcastViewController> weakSelf = sharedAs<LiveBroadcastViewController>();
    m_updateOP = loadLiveBroadcast(
        FullLoadMarker,
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResLiveBroadcastData>& data) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (data)
                self->takeFullAnswer(*data);
            // Set after the answer is taken, so it follows the new records. It looks at the
            // records held, not the rows shown, so a filter that hides every match does not lock
            // scrolling.
            self->tableView().setScrollEnabled(self->hasData());
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->sharedHudWithError(outcome, [] {});
        });
}

void LiveBroadcastViewController::liveBroadcastUpdate()
{
    // An update slower than the interval is dropped without loss: m_mt changes only when an answer
    // is taken, so the new request starts from the same marker and covers the same changes.
    if (m_updateOP)
        m_updateOP->cancel();
    // The timer's work holds the list weakly. A failed tick is ignored: the marker stays and the next
    // tick asks again.
    std::weak_ptr<LiveBroadcastViewController> weakSelf = sharedAs<LiveBroadcastViewController>();
    m_updateOP = loadLiveBroadcast(
        m_mt.value_or(FullLoadMarker),
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResLiveBroadcastData>& data) {
            if (auto self = weakSelf.lock(); self && data)
                self->mergeUpdate(*data);
        },
        [](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) {});
}

void LiveBroadcastViewController::mergeUpdate(const ResLiveBroadcastData& data)
{
    // Taken over even if nothing changed below, so the next tick asks from this answer onwards.
    m_mt = data.mt();
    const LiveRaceList::Changes changes = m_list.merge(data);
    // Done before any row is filled, because the refill reads the goal records to decide which
    // rows to highlight. The filter test in handOverGoal therefore uses the rows as they were
    // chosen before this merge.
    for (const auto& goal : changes.goals)
        handOverGoal(goal);
    auto& table = tableView();
    // Measured before the table changes; once rows are added, the old position would no longer
    // count as the bottom.
    bool wasAtBottom = TableViewAdditional::isScrollToBottom(table);
    if (changes.empty())
        return;
    // Most ticks leave every row where it stood: only the rows whose match changed are filled again.
    // The rows shown before hold the records replaced until the refill has compared with them.
    std::vector<Races> previous = std::move(m_tableDataSourceArray);
    // Starts by clearing m_tableDataSourceArray, so it does not matter what the move above left in
    // it.
    makeTableDatasource();
    // Without a loaded view only the arrays are brought up to date. A false from refillChangedRows
    // means the layout moved, and only then is the whole table reloaded.
    if (isViewLoaded() && !refillChangedRows(previous, changes.refilled)) {
        table.reloadData();
        rowsDidReload();
    }
    if (wasAtBottom && !changes.inserted.empty()) {
        // Laid out first, so contentSize already counts the new rows. With a content height of
        // 1000 and a frame height of 600 the offset becomes 400, which puts the last row at the
        // lower edge. A user who was reading further up is not moved.
        table.layoutIfNeeded();
        table.setContentOffset({ 0, table.contentSize().height - table.frame().height() }, true);
    }
}

// The names come from the held record and the goals from the changed one, so the text is complete
// even if an update carries no names. The word for the goal stands beside the host: for a league L
// and teams A and B it reads "L A（…）2:1 B".
std::string LiveBroadcastViewController::hostGoalText(const ResRaceLive& held, const ResRaceLive& changed)
{
    return kit::format("%@ %@（%@）%lu:%lu %@", { DisplayText::name(held.leagueName()), hostName(held), kit::localizedString("shoting"), LiveRaceList::hostGoals(changed), LiveRaceList::guestGoals(changed), guestName(held) });
}

// The same text with the goal word beside the guest, as in "L A 1:2 B（…）". The arguments must stay
// in the order of the placeholders.
std::string LiveBroadcastViewController::guestGoalText(const ResRaceLive& held, const ResRaceLive& changed)
{
    return kit::format("%@ %@ %lu:%lu %@（%@）", { DisplayText::name(held.leagueName()), hostName(held), LiveRaceList::hostGoals(changed), LiveRaceList::guestGoals(changed), guestName(held), kit::localizedString("shoting") });
}

void LiveBroadcastViewController::handOverGoal(const LiveRaceList::Goal& goal)
{
    const ResRaceLive& held = *goal.held;
    const ResRaceLive& changed = *goal.changed;
    const bool host = goal.scorer == LiveRaceList::Side::Host;
    auto record = std::make_shared<LiveRaceGoalFlash>();
    const auto& team = host ? changed.host() : changed.guest();
    const auto& heldTeam = host ? held.host() : held.guest();
    // The changed record's team id is preferred; if its team or id is missing, the held record's
    // is used, and if that is missing too the id becomes empty.
    std::optional<std::string> teamId = team && team->id() ? team->id() : (heldTeam ? heldTeam->id() : std::nullopt);
    record->setTeamId(teamId.value_or(""));
    record->setRaceId(changed.id().value_or(""));
    // The scorer's total after the goal, not the number of goals added: a host scoring for 2:1
    // gives 2.
    record->setGoal(host ? LiveRaceList::hostGoals(changed) : LiveRaceList::guestGoals(changed));
    record->setIsFaved(held.isFaved());
    record->setIsPushGoal(false);
    record->setAddTime(kit::Date::now());
    record->setInfoString(host ? hostGoalText(held, changed) : guestGoalText(held, changed));
    auto& manager = PushNotificationManager::sharedInstance();
    // The record is stored either way; the filter decides only whether the user is notified.
    // m_filtedArray is taken before the quick filter, so a match hidden by a quick filter alone
    // still notifies.
    if (isThisRaceInFiltedArray(changed))
        manager.addGoalData(record);
    else
        manager.addGoalDataWithoutNotification(record);
}

// Compared by id, because the merge may have put a new object in place of the one held here.
bool LiveBroadcastViewController::isThisRaceInFiltedArray(const ResRaceLive& race) const
{
    return std::ranges::any_of(m_filtedArray, [&](const auto& held) { return held && sameId(*held, race); });
}

void LiveBroadcastViewController::makeTableDatasource()
{
    // Static, so the reference below stays valid when m_list has no records.
    static const Races none;
    const Races& all = m_list.races() ? *m_list.races() : none;
    // Each list is made once: the confirmed filter's only where it hides anything, the quick
    // filter's only where it is not "all".
    std::optional<Races> filtered;
    // The array names what to hide, and its meaning depends on the filter type. With type None
    // `filtered` stays empty and all records are taken below.
    if (m_raceFilterByObject) {
        const auto& hidden = m_raceFilterByObject->filterArray();
        switch (m_raceFilterByObject->filterType()) {
        case RaceFilterByObject::FilterType::ByLeague:
            filtered = filterRacesByLeagueArray(all, hidden);
            break;
        case RaceFilterByObject::FilterType::ByRangQiu:
            filtered = filterRacesByRangQiuArray(all, hidden);
            break;
        case RaceFilterByObject::FilterType::ByDaXiaoQiu:
            filtered = filterRacesByDaxXiaoQiuArray(all, hidden);
            break;
        case RaceFilterByObject::FilterType::None:
            break;
        }
    }
    if (filtered)
        m_filtedArray = std::move(*filtered);
    else
        m_filtedArray = all;
    // Works on the result of the first filter, so a match has to pass both to be shown.
    std::optional<Races> quick;
    if (m_filterBy != RaceQuickFilter::All)
        quick = filterRacesBy(m_filtedArray, m_filterBy);
    const Races& rows = quick ? *quick : m_filtedArray;
    m_tableDataSourceArray.clear();
    // By time, each match becomes a section of its own: 5 matches give 5 sections of one row, each
    // with its league in the header. By league, 5 matches from 2 leagues give 2 sections.
    if (m_sortBy == RaceSortOrder::ByTime) {
        m_tableDataSourceArray.reserve(rows.size());
        for (const auto& race : rows)
            m_tableDataSourceArray.push_back({ race });
    } else {
        m_tableDataSourceArray = sortRacesByLeagueName(rows);
    }
}

bool LiveBroadcastViewController::refillChangedRows(const std::vector<Races>& previous, const Races& refilled)
{
    // The same sections and rows, each row the same match and each header the same league, filled
    // with the options of the last fill.
    if (previous.size() != m_tableDataSourceArray.size() || m_filledHalfPankou != KXConfigManager::sharedInstance().showHalfPankou())
        return false;
    // All comparisons are finished before the first cell is touched, so a false leaves the table
    // as it was and the caller can reload it.
    for (size_t section = 0; section < previous.size(); ++section) {
        const Races& before = previous[section];
        const Races& now = m_tableDataSourceArray[section];
        if (before.size() != now.size())
            return false;
        for (size_t row = 0; row < now.size(); ++row) {
            // The same object passes at once. A replaced record passes if its id matches, while a
            // match on one side against null on the other fails.
            if (before[row] != now[row] && (!before[row] || !now[row] || !sameId(*before[row], *now[row])))
                return false;
        }
        // The header takes its text from the first match, so a changed league name there needs a
        // reload. Both fronts can be used here: the loop above has refused a single null, and two
        // nulls are equal and skip the rest.
        if (!now.empty() && before.front() != now.front() && before.front()->leagueName() != now.front()->leagueName())
            return false;
    }
    // A visible row shows the match that stood at its place before: filled again where the list
    // says its record was replaced, or where a goal's highlight may have come or gone since.
    auto& table = tableView();
    const auto& flashes = PushNotificationManager::sharedInstance().goalFlashArray();
    // Rows out of view need no work, as cellForRowAtIndexPath fills them from the new records when
    // they appear.
    for (const auto& path : table.indexPathsForVisibleRows()) {
        const auto* race = raceAtIndexPath(path);
        if (!race || !*race)
            continue;
        const bool changed = std::ranges::find(refilled, *race) != refilled.end();
        const bool flashed = std::ranges::any_of(flashes, [&](const auto& flash) { return flash && (*race)->id() == flash->raceId(); });
        if (!changed && !flashed)
            continue;
        // The last-row test must agree with the one in cellForRowAtIndexPath, or a refilled row
        // would be drawn differently from a reloaded one.
        if (auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath(path)))
            fillCell(*cell, **race, m_sortBy == RaceSortOrder::ByTime || static_cast<size_t>(path.row) + 1 == m_tableDataSourceArray[static_cast<size_t>(path.section)].size());
    }
    // Also true when no visible row needed filling: the table already shows the right matches.
    return true;
}

// The full rebuild for changes that can move any row: a full answer, a new filter or a new order.
// Before the view is loaded only the arrays are made.
void LiveBroadcastViewController::dealTableDatasource()
{
    makeTableDatasource();
    if (isViewLoaded()) {
        tableView().reloadData();
        rowsDidReload();
    }
}

// Counts the records held, not the rows shown, so it stays true when a filter hides every match.
bool LiveBroadcastViewController::hasData()
{
    return m_list.races() && !m_list.races()->empty();
}

void LiveBroadcastViewController::removeOldFlashData()
{
    PushNotificationManager::sharedInstance().removeOldGoalData();
}

void LiveBroadcastViewController::clearLastVisitTime()
{
    if (!NetworkManager::manager().session() || !hasData())
        return;
    auto request = std::make_shared<ReqClearLastVisitTime>();
    // Both handlers are empty because nothing on screen depends on the answer.
    request->request([](const std::shared_ptr<kit::HttpOperation>&) {}, [](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) {});
}

long LiveBroadcastViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(m_tableDataSourceArray.size());
}

long LiveBroadcastViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    if (section < 0 || static_cast<size_t>(section) >= m_tableDataSourceArray.size())
        return 0;
    return static_cast<long>(m_tableDataSourceArray[static_cast<size_t>(section)].size());
}

// The pointer leads into m_tableDataSourceArray and is valid only until that is rebuilt; copy the
// shared_ptr to keep the match. Null means the path is out of range, but the entry itself may be
// null too, so callers test both.
const std::shared_ptr<ResRaceLive>* LiveBroadcastViewController::raceAtIndexPath(const kit::IndexPath& indexPath) const
{
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= m_tableDataSourceArray.size())
        return nullptr;
    const auto& group = m_tableDataSourceArray[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= group.size())
        return nullptr;
    return &group[static_cast<size_t>(indexPath.row)];
}

// Looks for the object itself, so a record that has been replaced or filtered out is not found.
std::optional<kit::IndexPath> LiveBroadcastViewController::indexPathOfRace(const ResRaceLive* race) const
{
    for (size_t section = 0; section < m_tableDataSourceArray.size(); ++section) {
        const auto& group = m_tableDataSourceArray[section];
        for (size_t row = 0; row < group.size(); ++row) {
            if (group[row].get() == race)
                return kit::IndexPath { static_cast<long>(section), static_cast<long>(row) };
        }
    }
    return std::nullopt;
}

std::shared_ptr<kit::TableViewCell> LiveBroadcastViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RaceTableViewCell>(CellIdentifier, indexPath);
    const auto* race = raceAtIndexPath(indexPath);
    if (cell && race && *race) {
        // By time each section has one row, which is therefore the last. By league, only row 2 of
        // a section of 3 is, since 2 + 1 == 3.
        bool isLast = m_sortBy == RaceSortOrder::ByTime || static_cast<size_t>(indexPath.row) + 1 == m_tableDataSourceArray[static_cast<size_t>(indexPath.section)].size();
        cell->setDelegate(std::dynamic_pointer_cast<RaceTableViewCellDelegate>(sharedAs<LiveBroadcastViewController>()));
        fillCell(*cell, **race, isLast);
    }
    return cell;
}

void LiveBroadcastViewController::fillCell(RaceTableViewCell& cell, const ResRaceLive& race, bool isLastRow)
{
    const RaceRowOptions options = liveRowOptions(isLastRow);
    // Remembered for refillChangedRows: if the setting has changed since, rows left alone would
    // still show the old one, so it asks for a reload.
    m_filledHalfPankou = options.showHalfPankou;
    cell.setContent(RaceRowContent::make(race, options));
}

double LiveBroadcastViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RaceTableViewCell::RowHeight;
}

double LiveBroadcastViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return RaceTableSectionHeaderView::HeaderHeight;
}

double LiveBroadcastViewController::heightForFooterInSection(kit::TableView&, long)
{
    return ScreenSize::isShort() ? LiveBroadcastFooterHeightShort : LiveBroadcastFooterHeight;
}

std::shared_ptr<kit::View> LiveBroadcastViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    if (!header)
        return nullptr;
    const auto& group = m_tableDataSourceArray.at(static_cast<size_t>(section));
    // The first match can speak for the section, which holds either one match or the matches of
    // one league. Without a match the title is empty.
    header->setLeague(group.empty() || !group.front() ? std::string() : DisplayText::name(group.front()->leagueName()));
    return header;
}

std::shared_ptr<kit::View> LiveBroadcastViewController::viewForFooterInSection(kit::TableView&, long)
{
    // An empty view, so the footer is only a gap between sections.
    return std::make_shared<kit::View>();
}

void LiveBroadcastViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto* race = raceAtIndexPath(indexPath);
    auto* navigation = navigationController();
    if (!race || !*race || !navigation)
        return;
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name((*race)->leagueName()), (*race)->id().value_or(""));
}

void LiveBroadcastViewController::raceTableViewCellAddFavButtonClicked(RaceTableViewCell& cell)
{
    auto indexPath = tableView().indexPathForCell(&cell);
    const auto* found = indexPath ? raceAtIndexPath(*indexPath) : nullptr;
    if (!found || !*found)
        return;
    // Copied out of the array, because the handlers need the match after a rebuild may have
    // changed the entry `found` points to.
    std::shared_ptr<ResRaceLive> race = *found;
    // Read before starChangeSent, which changes the flag; both handlers work out the final state
    // from this value.
    const bool previous = race->isFaved();
    // The star changes before the service has answered, and m_list is told that the change is
    // under way.
    m_list.starChangeSent(race, !previous);
    cell.addFavButton()->setSelected(race->isFaved());

    // The request tells the other lists; the handlers hold the list weakly, and the match, not the
    // row: by the time the answer comes the row may show another match.
    std::weak_ptr<LiveBroadcastViewController> weakSelf = sharedAs<LiveBroadcastViewController>();
    auto success = [weakSelf, race, previous](const std::shared_ptr<kit::HttpOperation>&) {
        if (auto self = weakSelf.lock())
            self->m_list.starChangeAnswered(race, !previous);
    };
    auto failure = [weakSelf, race, previous](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
        auto self = weakSelf.lock();
        if (!self) {
            // No list holds it any more.
            race->setIsFaved(previous);
            return;
        }
        // Goes back to the state before the tap: a star that was off is sent as true and, after
        // the failure, answered as false. The record returned by m_list is the one repainted,
        // since a merge may have replaced the tapped one meanwhile.
        self->favouriteDidFail(self->m_list.starChangeAnswered(race, previous), previous, outcome);
    };
    // Both requests are used through ReqFavRace, so setting the id and sending are written once
    // for either direction.
    std::shared_ptr<ReqFavRace> request = previous ? std::make_shared<ReqUnfavRace>() : std::make_shared<ReqFavRace>();
    request->setRaceId(race->id());
    request->request(success, failure);
}

void LiveBroadcastViewController::favouriteDidFail(const std::shared_ptr<ResRaceLive>& race, bool, const RequestOutcome& outcome)
{
    // The star is put right before the error is shown, so the message does not stand beside a
    // wrong star.
    showFavouriteOf(*race);
    sharedHudWithError(outcome, [] {});
}

void LiveBroadcastViewController::showFavouriteOf(const ResRaceLive& race)
{
    // No place in the table means the match is filtered out or its record was replaced, so there
    // is no star to correct.
    auto indexPath = indexPathOfRace(&race);
    if (!indexPath)
        return;
    if (auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(tableView().cellForRowAtIndexPath(*indexPath)))
        cell->addFavButton()->setSelected(race.isFaved());
}
