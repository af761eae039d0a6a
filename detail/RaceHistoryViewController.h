#pragma once

#include "service/models/ResRaceDetailData.h"
#include "ui/BaseTableViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/SelectToolBar.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <vector>

// The history tab of the match detail: past matches in four lists chosen by a segmented bar (the
// two teams' meetings, the host's, the guest's and the league's recent matches), each a finished
// match row with this match's host in red and its guest in blue. A tap opens that match in a new
// detail screen. The chosen list survives a new record. Main thread.
class RaceHistoryViewController : public BaseTableViewController, public SelectToolBarDelegate, public RaceDetailTab {
public:
    static constexpr double RowHeight = 55;
    static constexpr double FooterHeight = 10;
    static constexpr double BarHeight = 44;

    RaceHistoryViewController();

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the record and chooses the current list again.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) override { m_raceDetailViewController.set(std::move(host)); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

private:
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<DataEmptyView> m_emptyView;
    std::vector<std::shared_ptr<ResRace>> m_tableDataSource;
};
