#pragma once

#include "community/NewsCellDelegate.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>
#include <string>
#include <vector>

class ResNews;
class ResNewsList;

// The feed of hot news posts, 30 a page, pulled to refresh; the base of the followed users' feed
// and of one user's feed, which change its request and empty view. A row opens the post's detail,
// a picture the picture viewer, the avatar or name the author's profile (the viewer's own "me"
// screen for their own posts; nothing when the feed is shown from a profile). The arrow opens the
// post's actions: delete for one's own post (confirmed), follow or unfollow (confirmed), report and
// block (confirmed) for another's; follow and unfollow pass the login and guest gates, delete the
// login gate, block the login gate. A deleted or blocked post leaves the list once the success
// notice has hidden. A new post reloads the feed; a follow change or a deleted or blocked post
// elsewhere reloads it only while it is hidden. The first load starts 0.5 s after the view loads.
// Main thread.
class HotNewsViewController : public BaseTableViewRefreshController,
                              public NewsCellDelegate,
                              public kit::ActionSheetDelegate,
                              public kit::AlertViewDelegate {
public:
    static constexpr const char* CellIdentifier = "HotNewsCellReuseIdentifier";
    static constexpr double FirstLoadDelay = 0.5;

    HotNewsViewController();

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
    void clickedButtonAtIndex(kit::ActionSheet&, long buttonIndex) override;
    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override;

    // Follows the post's author, or unfollows a followed one.
    void doFavAction(const std::shared_ptr<ResNews>&);
    static void postFollowStatusChangedNotification();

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
    const std::vector<std::shared_ptr<ResNews>>& newsList() const { return m_news; }
    // Empties the list and the table.
    void clearNews();

private:
    enum class Confirm {
        Delete,
        Unfollow,
        Block,
    };
    void showConfirmation(Confirm, const std::shared_ptr<ResNews>&);
    void deleteNews(const std::shared_ptr<ResNews>&);
    void blockNews(const std::shared_ptr<ResNews>&);
    void reportNews(const std::shared_ptr<ResNews>&);
    // Once the success notice has hidden: the post leaves the list, found by its id.
    void removeNewsAfterNotice(const std::string& noticeKey, const std::optional<std::string>& newsId);
    std::shared_ptr<ResNews> newsAt(const kit::IndexPath&) const;

    std::vector<std::shared_ptr<ResNews>> m_news;
    uint64_t m_pageNumber = 1;
    bool m_hasMoreData = false;
    std::weak_ptr<kit::ActionSheet> m_actionSheet;
    // The keys of the open sheet's rows above its cancel row, in order.
    std::vector<std::string> m_sheetRows;
    // The post whose arrow opened the sheet, and the one each open confirmation is about.
    std::shared_ptr<ResNews> m_selectedNews;
    std::shared_ptr<kit::AlertView> m_confirmAlert;
    Confirm m_confirm = Confirm::Delete;
};
