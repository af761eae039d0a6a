#pragma once

#include "tips/RecommendTableViewCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/PagedRows.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <vector>

class RecommendBuyFlow;
class ResRaceDetailData;
class ResRaceRecommendListData;
class ResRecommendDetail;

// The tips tab of the match detail: the tips posted on the match, page by page from "jingcai/list"
// in the server's order, one RecommendTableViewCell each (the picks of charged tips hidden and no
// result until the match is finished). A row tap runs the buy flow, a tap on a tip's author opens
// that user's profile (one's own "me" screen for one's own tips). Logged out, an empty view asks
// for a login and nothing loads; a session set or changed loads the list, a tip posted anywhere
// reloads it, and a logout drops the list (with what the previous user bought) and asks for a
// login again. There is no pull-to-refresh. Its list's scroll callbacks go on to the detail screen.
// Main thread.
class RaceDetailRecommendViewController : public BaseTableViewRefreshController, public RaceDetailTab, public RecommendTableViewCellDelegate {
public:
    static constexpr const char* CellIdentifier = "RaceDetailRecommendCellReuseIdentifier";

    RaceDetailRecommendViewController();

    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost>) override;

    void viewDidLoad() override;
    void loadDataEmptyView() override;
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    bool canRefresh() override;
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

    void refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&) override;
    void recommendTableViewCellDidUserInfoButtonClick(RecommendTableViewCell&) override;

private:
    // The one place the tab calls "jingcai/list": page `page` of the match's tips.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResRaceRecommendListData&);
    // Logged out: the login empty view and nothing loaded; logged in: a refresh.
    void setupEmptyView();
    void didLogout();
    long raceStatus() const;
    RecommendBuyFlow& buyFlow();

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    PagedRows<ResRecommendDetail> m_pages;
    std::shared_ptr<RecommendBuyFlow> m_buyFlow;
};
