#pragma once

#include "community/UserFollowedListViewController.h"

// The followers of a user: the followed users' list with its own request and empty texts.
// Main thread.
class UserFollowerListViewController : public UserFollowedListViewController {
protected:
    void setupEmptyView() override;
    std::shared_ptr<ReqUserFollowedList> makeRequest() const override;
};
