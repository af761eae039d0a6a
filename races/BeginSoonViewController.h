#pragma once

#include "races/RaceListViewController.h"

#include <memory>

class ResDiaryData;

// The matches about to begin, the second page of the live scores tab: the service's "diary" without
// a day, 30 matches a page, shown as one flat list in the server's order (one section, and one
// league header, per match) or in sections by league, as the stored match order says; a change of
// the order regroups what is held, with no request. A row's star makes the match a favourite at
// once (the row itself sends a logged-out user to the login screen), a tap opens the match detail.
//
// This is the model of a list screen of the app:
// - the request is called in one private load function (loadPage) with the handlers of
//   listLoadHandlers: the success handler holds the screen weakly (a list that is left goes at
//   once, and its late answer does nothing) and stores the page through the match lists' base
//   (RaceListViewController), which reloads; a failed first page shows its error
//   (showsFirstPageFailureNotice, set in the constructor) and every failure goes to the load's
//   completion;
// - the refresh base decides the rest: the first-load spinner, the pull header, the load-more
//   footer (offered while canLoading), the empty view and dropped superseded loads;
// - rows are filled in one line from RaceRowContent::make and the list's RaceRowOptions;
// - notifications: the order change for the list's life (observeNotification), favourites changed
//   elsewhere only while the list is hidden (observeWhileHidden), so its own stars never reload it;
// - another area's screen (the match detail) is opened through its opener.
//
// The first load starts as the view loads. Main thread.
class BeginSoonViewController : public RaceListViewController {
public:
    static constexpr const char* CellIdentifier = "BeginSoonRaceTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "BeginSoonTableSectionHeaderViewCellReuseIdentifier";

    BeginSoonViewController();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    // The one place the list calls "diary": page `page` of the matches about to begin.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
};
