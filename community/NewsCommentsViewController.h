#pragma once

#include "community/NewsImageViewDelegate.h"
#include "community/RaceCommentTableViewCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Control;
}
class NewsActions;
class NewsBaseView;
class ResComment;
class ResNews;
class ResNewsCommentsList;

// The list inside a post's detail: the post drawn once on top (NewsBaseView, made at the first
// load that succeeds and never rebuilt), then one section headed by the post's comment count (as
// the post carried it when it was opened) with its comments, page by page from "dongtai/comment"
// in the server's order, or one EmptyCommentCell filling the rest of the screen while there are
// none. Nothing shows until the first load, 0.5 s after the view loaded, succeeds. It reloads from
// page 1 when pulled and whenever a news comment was sent ("NotificationRefreshNewsCommentsList").
//
// Taps: a picture opens the picture viewer; the author's avatar or name his profile (one's own "me"
// screen; nothing when the post was reached from his profile through his posts); the arrow the
// post's actions (NewsActions), where a delete or a block that succeeded closes the detail once its
// notice has hidden; a comment's reply icon the news comment editor for a reply (the login and
// bound-mobile gates first); a commenter that user's profile. Main thread.
class NewsCommentsViewController : public BaseTableViewRefreshController, public RaceCommentTableViewCellDelegate, public NewsImageViewDelegate {
public:
    static constexpr const char* CellIdentifier = "NewsCommentsCellReuseIdentifier";
    static constexpr const char* EmptyCellIdentifier = "NewsEmptyCommentCellReuseIdentifier";
    static constexpr double SectionHeaderHeight = 20;
    static constexpr double EmptyRowHeight = 190;

    explicit NewsCommentsViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~NewsCommentsViewController() override;

    const std::shared_ptr<ResNews>& news() const { return m_news; }
    // The post whose comments are listed; set before the view loads.
    void setNews(std::shared_ptr<ResNews> news) { m_news = std::move(news); }
    // The post drawn above the comments, once the first load succeeded.
    const std::shared_ptr<NewsBaseView>& tableHeaderView() const { return m_tableHeaderView; }

    void viewDidLoad() override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    // An empty list counts as data: it shows the post and the empty row.
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void newsImageViewDidClick(NewsImageView&, long index) override;
    void userInfoClickButtonClick(kit::Control*);
    void didActionButtonClick(kit::Control*);
    void raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell&) override;
    void raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell&) override;

private:
    // The one place the list calls "dongtai/comment": page `page` of the post's comments.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResNewsCommentsList&);
    void setTableDataSource(std::vector<std::shared_ptr<ResComment>>);
    // Makes the post view on top, the first time only.
    void makeTableHeaderView();
    // After a delete or a block of the post: the detail closes.
    void closeDetail();

    std::shared_ptr<ResNews> m_news;
    // None until the first load succeeds.
    std::optional<std::vector<std::shared_ptr<ResComment>>> m_tableDataSource;
    uint64_t m_pageNumber = 1;
    bool m_hasMoreData = false;
    std::shared_ptr<NewsBaseView> m_tableHeaderView;
    std::shared_ptr<NewsActions> m_newsActions;
};
