#pragma once

#include "races/RaceOrderedSections.h"
#include "races/RacePages.h"
#include "service/KXConfigManager.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/races/RaceTableViewCellDelegate.h"

#include <memory>
#include <vector>

class ResDiaryData;

// The matches about to begin, the second page of the live scores tab: the service's "diary" without
// a day, 30 matches a page, shown as one flat list in the server's order (one section, and one
// league header, per match) or in sections by league, as the stored match order says; a change of
// the order regroups what is held, with no request. A row's star makes the match a favourite at
// once (the row itself sends a logged-out user to the login screen), a tap opens the match detail.
//
// This is the model of a list screen of the app:
// - the request is called in one private load function (loadPage) with typed handlers: the success
//   handler holds the screen (a list load keeps its screen until it ends), stores the page through
//   RacePages and reloads; the failure handler shows the error and hands it to the load's
//   completion;
// - the refresh base decides the rest: the first-load spinner, the pull header, the load-more
//   footer (offered while canLoading), the empty view and dropped superseded loads;
// - rows are filled in one line from RaceRowContent::make and the list's RaceRowOptions;
// - notifications: the order change for the list's life (observeNotification), favourites changed
//   elsewhere only while the list is hidden (observeWhileHidden), so its own stars never reload it;
// - another area's screen (the match detail) is opened through its opener.
//
// The first load starts as the view loads. Main thread.
class BeginSoonViewController : public BaseTableViewRefreshController, public RaceTableViewCellDelegate {
public:
    static constexpr const char* CellIdentifier = "BeginSoonRaceTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "BeginSoonTableSectionHeaderViewCellReuseIdentifier";

    BeginSoonViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;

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
    // The one place the list calls "diary": page `page` of the matches about to begin.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    // Main thread, from loadPage's success handler: page 1 replaces the matches, later pages append.
    void didLoadPage(uint64_t page, const ResDiaryData&);
    void didSortByChanged();
    // Shows the star of the row now showing `race`, if one does.
    void showFavouriteOf(const ResRace&);

    RacePages m_pages;
    // The table's shape in the order in force; rebuilt after every load.
    RaceOrderedSections m_sections;
};
