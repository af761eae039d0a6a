#pragma once

#include "races/RaceListViewController.h"

#include <memory>

class ResDiaryData;

// The most recently finished matches, the third page of the live scores tab: the service's "diary"
// with "last" = 1, 30 matches a page, with their final score, corners, cards and time-line, flat or
// in sections by league as the stored match order says (see BeginSoonViewController, the list it
// mirrors). Its rows show the arrow instead of a star and nothing depends on favourites; a tap
// opens the match detail. The first load starts as the view loads. Main thread.
class LatestFinishedViewController : public RaceListViewController {
public:
    static constexpr const char* CellIdentifier = "RaceTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "LatestFinishedTableSectionHeaderViewCellReuseIdentifier";

    LatestFinishedViewController();

    void viewDidLoad() override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    // The one place the list calls "diary" with "last": page `page` of the finished matches.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
};
