#pragma once

#include "tips/RecommendGroupsViewController.h"

class ResUser;

// The tips the signed-in user posted ("user/jingcai"), the first tab of the user's own tips:
// grouped by match, every pick and result shown; a tap opens the tip with the user as its author.
// Main thread.
class MyPostRecommendViewController : public RecommendGroupsViewController {
public:
    static constexpr const char* CellIdentifier = "MyPostRecommendTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "MyPostRecommendTableSectionHeaderViewCellReuseIdentifier";

    void viewDidLoad() override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    // The author given to a tip before it is opened.
    const std::shared_ptr<ResUser>& user() const { return m_user; }
    void setUser(std::shared_ptr<ResUser> user) { m_user = std::move(user); }

protected:
    const char* emptyTitleKey() const override { return "recommend_no_post"; }
    const char* cellIdentifier() const override { return CellIdentifier; }
    const char* headerIdentifier() const override { return HeaderIdentifier; }
    void registerCell() override;
    std::shared_ptr<ReqMyPostRecommendList> makeRequest() const override;
    // Fills `user` from the session.
    virtual void setupUserInfo();

private:
    std::shared_ptr<ResUser> m_user;
};
