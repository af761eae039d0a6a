#pragma once

#include "community/UserCircleCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/PagedRows.h"
#include "ui/UserFollowSwitch.h"

#include <memory>
#include <string>

class ReqUserFollowedList;
class ResUser;
class ResUserCircleList;

// The users a user follows, 30 a page, in a plain grey list: a row shows the user (FriendCellView)
// and opens their profile (the "me" screen for one's own row); its follow button follows or
// unfollows at once, disabled while its request runs, and a refusal sets the state back on that
// user's record. A follow changed elsewhere reloads the list while it is hidden, a new session
// always. The first load starts 0.5 s after the view loads. On the signed-in user's own empty list
// the empty view offers "go_to_see", which leaves the circle for the hot news feed. Main thread.
class UserFollowedListViewController : public BaseTableViewRefreshController, public UserCircleCellDelegate {
public:
    static constexpr const char* CellIdentifier = "UserFollowedListCellReuseIdentifier";
    static constexpr double RowHeight = 60;

    UserFollowedListViewController();

    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }

    void loadDataEmptyView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override { return m_pages.hasMore(); }

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void userCircleCellAddFollowButtonClicked(UserCircleCell&) override;
    void refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&) override;

protected:
    // Whether the list is the signed-in user's own (never when nobody is signed in).
    bool isOwnList() const;
    // The empty view's text and button for this list and its owner.
    virtual void setupEmptyView();
    // The request of the list's pages.
    virtual std::shared_ptr<ReqUserFollowedList> makeRequest() const;

private:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResUserCircleList&);
    // Shows the user's follow state on the row now showing that user, if one does.
    void showFollowStateOf(const ResUser&);

    std::string m_userId;
    PagedRows<ResUser> m_pages;
    UserFollowSwitch m_follows;
};
