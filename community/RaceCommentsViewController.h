#pragma once

#include "community/RaceCommentTableViewCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/openers/RaceDetailTabHostRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class ResComment;
class ResRaceCommentsList;
class ResRaceDetailData;

// The comments on one match, page by page from "race/comment" in the server's order, one
// RaceCommentTableViewCell each; no pull-to-refresh, load-more while pages bring comments. It loads
// page 1 when its view loads and again whenever a match comment was sent anywhere
// ("NotificationRefreshRaceCommentsList"). A row's reply icon opens the match comment editor for
// a reply (the login and bound-mobile gates first), a commenter's avatar or name that user's
// profile (one's own "me" screen for oneself). The table's scroll callbacks go on to the match
// detail, which is held weakly and used only while it lives.
//
// The comment-reply messages derive from it: they keep its set-up, paging state, commenter tap and
// scroll forwarding, start their first load later (doRefresh), load and draw rows of their own, and
// may offer pull-to-refresh. Main thread.
class RaceCommentsViewController : public BaseTableViewRefreshController, public RaceCommentTableViewCellDelegate {
public:
    static constexpr const char* CellIdentifier = "RaceCommentsCellReuseIdentifier";

    explicit RaceCommentsViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~RaceCommentsViewController() override;

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // The match whose comments are listed; a new one given later does not reload the list.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData) { m_raceDetailData = std::move(raceDetailData); }
    // The match detail that receives the scroll callbacks: kept weakly, and used only while it
    // lives.
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) { m_raceDetailViewController.set(std::move(host)); }

    void viewDidLoad() override;
    // Starts the first load: at once here.
    virtual void doRefresh();

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    bool canRefresh() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

    void raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell&) override;
    void raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell&) override;

protected:
    const std::vector<std::shared_ptr<ResComment>>& tableDataSource() const { return m_tableDataSource; }
    void setTableDataSource(std::vector<std::shared_ptr<ResComment>> rows) { m_tableDataSource = std::move(rows); }
    uint64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(uint64_t page) { m_pageNumber = page; }
    bool hasMoreData() const { return m_hasMoreData; }
    void setHasMoreData(bool more) { m_hasMoreData = more; }

private:
    // The one place the list calls "race/comment": page `page` of the match's comments.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResRaceCommentsList&);

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::vector<std::shared_ptr<ResComment>> m_tableDataSource;
    uint64_t m_pageNumber = 1;
    bool m_hasMoreData = false;
};
