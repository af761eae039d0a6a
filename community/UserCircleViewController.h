#pragma once

#include "ui/BaseSegmentContainerViewController.h"

#include <memory>
#include <string>

class UserFollowedListViewController;
class UserFollowerListViewController;

// A user's circle: the users he follows ("follow") and his followers ("follower"), one list at a
// time under a two-segment bar in the navigation bar (140 pt wide, centred). Each list is made on
// its segment's first choice and kept with its rows and place; the followed list shows at once.
// It has no title of its own. Main thread.
class UserCircleViewController : public BaseSegmentContainerViewController {
public:
    static constexpr double BarWidth = 140;

    UserCircleViewController()
        : BaseSegmentContainerViewController(BarWidth)
    {
    }

    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }

    void viewDidLoad() override;
    void selectToolBarSelectedButtonDidChanged(int64_t index) override;

    const std::shared_ptr<UserFollowedListViewController>& userFollowedListViewController() const { return m_userFollowedListViewController; }
    const std::shared_ptr<UserFollowerListViewController>& userFollowerListViewController() const { return m_userFollowerListViewController; }

protected:
    std::vector<const char*> segmentTitleKeys() const override;

private:
    std::string m_userId;
    std::shared_ptr<UserFollowedListViewController> m_userFollowedListViewController;
    std::shared_ptr<UserFollowerListViewController> m_userFollowerListViewController;
};
