#pragma once

#include "tips/MyRecommendTableViewCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/PagedRows.h"

#include <memory>
#include <vector>

class MyRecommendTableViewCell;
class ResRaceRecommendListData;
class ResRecommendDetail;
class ReqMyPostRecommendList;

// The base of the tip lists grouped by match (one's own posted and bought tips, another user's
// tips): paged loads of 30, the whole list regrouped after every page (a tip of a match that has
// a section already joins it, wherever it arrives), one section per match under a header naming
// league, teams and start, the group's last row closing it with the rounded picture. The first
// load starts 0.5 s after the view loads; pull-to-refresh, the empty view's button and load more
// follow. A logout drops what the previous user bought (the readable flags): one's own lists
// empty, another user's list reloads. Main thread.
class RecommendGroupsViewController : public BaseTableViewRefreshController, public MyRecommendTableViewCellDelegate {
public:
    RecommendGroupsViewController();

    void viewDidLoad() override;
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;

    void myRecommendTableViewCellDidUserInfoButtonClick(MyRecommendTableViewCell&) override;

protected:
    // What each list says of itself.
    virtual const char* emptyTitleKey() const = 0;
    virtual const char* cellIdentifier() const = 0;
    virtual const char* headerIdentifier() const = 0;
    virtual void registerCell() = 0;
    // The request of the list's pages.
    virtual std::shared_ptr<ReqMyPostRecommendList> makeRequest() const = 0;
    // The match phase the row hands to its tip view (own lists: 3, pick and result always shown).
    virtual long rowRaceStatus(const ResRecommendDetail&) const;
    // Whether the list is the delegate of its rows (author taps).
    virtual bool isRowDelegate() const { return false; }
    // Whether a logout reloads the list (another user's tips) or empties it (one's own).
    virtual bool reloadsAfterLogout() const { return false; }

    // The tip at a position, or none.
    std::shared_ptr<ResRecommendDetail> tipAt(const kit::IndexPath&) const;
    // The record the list holds for a tip id, or none.
    std::shared_ptr<ResRecommendDetail> tipWithId(const std::string& id) const;
    void reloadTable();

private:
    // The one place each list calls its request: page `page`.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResRaceRecommendListData&);
    // Regroups every tip loaded so far and reloads the table.
    void regroup();
    void didLogout();

    PagedRows<ResRecommendDetail> m_pages;
    std::vector<std::vector<std::shared_ptr<ResRecommendDetail>>> m_tableDataSource;
};
