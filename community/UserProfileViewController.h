#pragma once

#include "kit/ui/TableView.h"
#include "ui/BaseRefreshViewController.h"
#include "ui/UserFollowSwitch.h"
#include "ui/openers/CommunityOpener.h"

#include <memory>
#include <string>

class ResUser;
class UserProfileView;

// Another user's page: loads the user's public record once ("user/info", half a second after the
// view loads), shows the photo, the name, the follow state and the week, month and season return
// rates on a UserProfileView, follows or unfollows the user at once from the summary's button
// (past the login and guest gates; never the official account or oneself; the button is disabled
// while its request runs, and a refusal sets the state back), and offers three rows: the user's
// circle, posts and tips. The page hides until the first load succeeds; a failed load shows the
// empty view with its refresh button. While it shows, the navigation bar takes the summary's green.
// Its delayed first load, the load and the reveal after it hold it weakly, as the follow requests
// do: a screen that is left goes at once. Main thread.
class UserProfileViewController : public BaseRefreshViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public UserProfileScreen {
public:
    static constexpr const char* CellIdentifier = "UserProfileTableViewCellReuseIdentifier";
    static constexpr double RevealDelay = 0.25;

    UserProfileViewController() = default;

    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }
    const std::shared_ptr<ResUser>& user() const { return m_user; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    RefreshViewInterface* refreshDataView() override;
    bool hasData() override { return m_user != nullptr; }
    bool canRefresh() override { return false; }
    bool canLoading() override { return false; }
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;

    void didActionButtonClick(kit::Control*);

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
    UserProfileView& profileView();
    std::shared_ptr<kit::HttpOperation> loadUser(LoadCompletion);
    void setupUserInfo();
    void showFollowState();

    std::string m_userId;
    std::shared_ptr<ResUser> m_user;
    UserFollowSwitch m_follows;
};
