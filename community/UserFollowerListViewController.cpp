/*
 * Turns the followed users' list into a followers' list through two hooks, one for the page
 * request and one for the empty view.
 */
#include "community/UserFollowerListViewController.h"

#include "kit/base/Localization.h"
#include "service/requests/ReqUserFollowerList.h"
#include "ui/EmptyLoginView.h"

void UserFollowerListViewController::setupEmptyView()
{
    // Does nothing when the empty view is absent or of another class.
    auto emptyView = std::dynamic_pointer_cast<EmptyLoginView>(dataEmptyView());
    if (!emptyView)
        return;
    emptyView->setTitle(kit::localizedString(isOwnList() ? "no_follower_self" : "no_follower_other"));
    emptyView->setIsShowLoginButton(false);
}

std::shared_ptr<ReqUserFollowedList> UserFollowerListViewController::makeRequest() const
{
    return std::make_shared<ReqUserFollowerList>();
}
