#pragma once

#include "races/RaceOrderedSections.h"
#include "races/RacePages.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>

class ResDiaryData;

// The most recently finished matches, the third page of the live scores tab: the service's "diary"
// with "last" = 1, 30 matches a page, with their final score, corners, cards and time-line, flat or
// in sections by league as the stored match order says (see BeginSoonViewController, the list it
// mirrors). Its rows show the arrow instead of a star and nothing depends on favourites; a tap
// opens the match detail. The first load starts as the view loads. Main thread.
class LatestFinishedViewController : public BaseTableViewRefreshController {
public:
    static constexpr const char* CellIdentifier = "RaceTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "LatestFinishedTableSectionHeaderViewCellReuseIdentifier";

    LatestFinishedViewController();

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

private:
    // The one place the list calls "diary": page `page` of the latest finished matches.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResDiaryData&);
    void didSortByChanged();

    RacePages m_pages;
    RaceOrderedSections m_sections;
};
