#pragma once

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "races/LiveRaceList.h"
#include "races/RaceFilterByObject.h"
#include "service/KXConfigManager.h"
#include "service/models/ResRaceLive.h"
#include "service/requests/ReqLiveBroadcast.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/races/RaceQuickFilter.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableViewCellDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResLiveBroadcastData;
class RaceTableViewCell;

// The list of matches being played now, the first page of the live scores tab. It loads every
// live match once (the marker "mt" "0"), then every 15 seconds asks only for what changed since the
// last answer's marker, merges that into its model (LiveRaceList: changed matches replace the held
// ones in place, new ones are appended, finished ones removed), hands each goal of the change set to
// the push-notification manager and redraws (where every row stays in place, only the visible rows
// whose records the change set names, or that a goal highlights). Each request of the feed is
// readied by the list (LiveRaceList::prepareRequest()). It shows the matches flat or in sections by
// league, after the confirmed filter and the quick filter; a row shows the scoring team's name
// highlighted for 60 seconds after a goal the update found.
//
// The timer: made only when a full load or the reload on return answers with at least one match
// while the list is on screen and the app in the foreground; the timer held before is always
// invalidated first, so however loads answer there is never more than one. It stops when the list
// leaves the screen, when the app goes to the background and at the start of each full load (not
// of the reload on return), and stays stopped after a failed load.
//
// Operations: updateOP holds one at a time; a full load and a tick cancel the one before (a
// cancelled operation calls no handler); the reload on return does not. Whatever calls back later
// holds the list weakly: a full load (the refresh base's, through listLoadHandlers), the reload on
// return, the ticks, the timer and the favourite handlers; a list that is left goes at once, and a
// late answer finds nobody. Main thread.
class LiveBroadcastViewController : public BaseTableViewRefreshController, public RaceTableViewCellDelegate {
public:
    using Races = std::vector<std::shared_ptr<ResRaceLive>>;

    static constexpr double UpdateInterval = 15.0;
    static constexpr double FirstLoadDelay = 0.25;
    static constexpr const char* CellIdentifier = "LiveRaceTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "LiveRaceTableSectionHeaderViewCellReuseIdentifier";
    // The background of a scoring team's name.
    static constexpr const char* HighlightColor = RaceRowContent::HighlightColor;

    LiveBroadcastViewController();
    ~LiveBroadcastViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Every live match known, in the order of the last full load with updates appended; none before
    // the first successful full load. The tab hands them to the filter screen.
    const std::optional<Races>& originalRaces() const { return m_list.races(); }
    // Stores the confirmed filter (the tab's record itself) and rebuilds at once.
    void setRaceFilterByObject(std::shared_ptr<RaceFilterByObject>);
    // Stores the quick-filter code only; the container rebuilds right after.
    void setFilterBy(RaceQuickFilter filterBy) { m_filterBy = filterBy; }

    // Filters, regroups and reloads the table.
    void dealTableDatasource();

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    bool canLoading() override { return false; }
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) override;

private:
    // The full reload when the list comes back on screen (the running operation is not cancelled).
    void updateData();
    // The 15-second tick.
    void liveBroadcastUpdate();
    // What a tick does with its answer: stores the marker, merges it into the list, hands over the
    // goals it found and redraws when anything changed.
    void mergeUpdate(const ResLiveBroadcastData&);
    // Filters and regroups, without reloading the table.
    void makeTableDatasource();
    // When `previous` has the sections and rows of the data source now, each row the same match:
    // fills again the visible rows showing a record of `refilled` (the list's change set) or that a
    // goal highlights, and returns true; false, touching nothing, otherwise.
    bool refillChangedRows(const std::vector<Races>& previous, const Races& refilled);
    void removeOldFlashData();
    void clearLastVisitTime();
    bool isThisRaceInFiltedArray(const ResRaceLive&) const;
    void didSortByChanged();
    void didEnterBackground();
    void willEnterForeground();
    // The goal texts, with the league and names of the held match and the counts of the new one.
    static std::string hostGoalText(const ResRaceLive& held, const ResRaceLive& changed);
    static std::string guestGoalText(const ResRaceLive& held, const ResRaceLive& changed);

    // The one place the feed is requested, the request readied by the list.
    std::shared_ptr<kit::HttpOperation> loadLiveBroadcast(std::string mt, ReqLiveBroadcast::ModelHandler success, ReqLiveBroadcast::FailureHandler failure);
    // Invalidates the held timer, then schedules a new one when the list is in the foreground.
    void restartTimer();
    void stopTimer();
    // Main thread: a full answer replaces the list.
    void takeFullAnswer(const ResLiveBroadcastData&);
    void handOverGoal(const LiveRaceList::Goal&);
    const std::shared_ptr<ResRaceLive>* raceAtIndexPath(const kit::IndexPath&) const;
    std::optional<kit::IndexPath> indexPathOfRace(const ResRaceLive*) const;
    void fillCell(RaceTableViewCell&, const ResRaceLive&, bool isLastRow);
    void observeAppLifecycle();
    // The favourite request ended; sets the match's flag and the star of the row now showing it.
    void favouriteDidFail(const std::shared_ptr<ResRaceLive>&, bool previous, const RequestOutcome&);
    void showFavouriteOf(const ResRaceLive&);

    LiveRaceList m_list;
    std::shared_ptr<RaceFilterByObject> m_raceFilterByObject;
    // The matches after the confirmed filter (before the quick filter).
    Races m_filtedArray;
    // The sections shown; in the flat order each match is a section of its own.
    std::vector<Races> m_tableDataSourceArray;
    RaceQuickFilter m_filterBy = RaceQuickFilter::All;
    RaceSortOrder m_sortBy = RaceSortOrder::ByLeague;
    std::optional<std::string> m_mt;
    std::shared_ptr<kit::HttpOperation> m_updateOP;
    // The timer made last (stopped or running); null until one was made.
    std::shared_ptr<kit::Timer> m_updateTimer;
    // The half-time lines setting the rows were last filled with.
    bool m_filledHalfPankou = false;
    bool m_isInForeground = false;
};
