#pragma once

#include "community/HotNewsViewController.h"

// The posts of the users the logged-in user follows. Logged out it is empty and cannot be pulled,
// and its empty view says "please_login" with a login button; every session set (a login, a
// renewal) reloads it at once, a logout empties it. Authors come in as followed (that is why their
// posts are here); an unfollow made here then shows as it is. Main thread.
class MyFollowNewsViewController : public HotNewsViewController {
public:
    MyFollowNewsViewController() { setIsMyFollowNewVC(true); }

    void loadDataEmptyView() override;
    void viewDidLoad() override;
    bool canRefresh() override;
    void refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&) override;

protected:
    void setupEmptyView() override;
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
};
