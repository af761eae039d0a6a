#pragma once

#include "community/NewsCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/PagedRows.h"

#include <memory>
#include <string>
#include <vector>

class NewsActions;
class ResNews;
class ResNewsList;

// The feed of hot news posts, 30 a page, pulled to refresh; the base of the followed users' feed
// and of one user's feed, which change its request and empty view. A row opens the post's detail,
// a picture the picture viewer, the avatar or name the author's profile (the viewer's own "me"
// screen for their own posts; nothing when the feed is shown from a profile). The arrow opens the
// post's actions (NewsActions); a deleted or blocked post leaves the list once the success notice
// has hidden, found by its id (never by a remembered position). A row's height is measured on a
// throwaway NewsCell. A new post reloads the feed; a follow change or a deleted or blocked post
// elsewhere reloads it only while it is hidden. The first load starts 0.5 s after the view loads.
// Main thread.
class HotNewsViewController : public BaseTableViewRefreshController, public NewsCellDelegate {
public:
    static constexpr const char* CellIdentifier = "HotNewsCellReuseIdentifier";

    HotNewsViewController();
    ~HotNewsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void didImagesClick(NewsCell&, long index) override;
    void didUserInfoClickButtonClick(NewsCell&, kit::Control*) override;
    void didActionButtonClick(NewsCell&, kit::Control*) override;

protected:
    // Starts the first load: 0.5 s after the view loaded.
    virtual void setupEmptyView();
    // The one place the feed calls its request: page `page`.
    virtual std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    // The handlers of a page's load, shared by the feeds' requests.
    template<typename Request>
    std::shared_ptr<kit::HttpOperation> issue(const std::shared_ptr<Request>&, uint64_t page, LoadCompletion);
    // From a load's success handler: page 1 replaces the posts, later pages append.
    virtual void didLoadPage(uint64_t page, const ResNewsList&);
    const std::vector<std::shared_ptr<ResNews>>& tableDataSourceArray() const { return m_pages.rows(); }
    // Set by the followed users' feed: every post's author comes in as followed.
    bool isMyFollowNewVC() const { return m_isMyFollowNewVC; }
    void setIsMyFollowNewVC(bool isMyFollow) { m_isMyFollowNewVC = isMyFollow; }
    // Empties the list and the table.
    void clearNews();

private:
    // Once the success notice has hidden: the post leaves the list, found by its id.
    void removeNews(const std::optional<std::string>& newsId);
    std::shared_ptr<ResNews> newsAt(const kit::IndexPath&) const;

    PagedRows<ResNews> m_pages;
    std::shared_ptr<NewsActions> m_newsActions;
    bool m_isMyFollowNewVC = false;
};
