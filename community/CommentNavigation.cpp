/*
 * Turns a tap into a pushed profile or a picture viewer, or into nothing when the data does not
 * allow it. The author route is a filter in front of the user route: it first looks down the
 * navigation stack, then delegates. The session and the openers are looked up at each tap, so
 * nothing is remembered between calls.
 */
#include "community/CommentNavigation.h"

#include "community/PresentPictureViewController.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"

void CommentNavigation::openUser(kit::NavigationController& navigation, const std::shared_ptr<ResUser>& user)
{
    if (!user || !user->userId())
        return;
    const auto& session = NetworkManager::manager().session();
    // The user's id is known to be present here, so a session without an id cannot match it.
    if (session && session->userId() == user->userId()) {
        if (auto* opener = ScreenOpener<ProfileOpener>::current())
            opener->openMyProfile(navigation);
        // Returns even without a ProfileOpener: the signed-in user's own id is not passed on to
        // CommunityOpener.
        return;
    }
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openUserProfile(navigation, *user->userId());
}

void CommentNavigation::openAuthor(kit::NavigationController& navigation, const std::shared_ptr<ResUser>& user, size_t depth)
{
    const auto& stack = navigation.viewControllers();
    if (depth > 0 && stack.size() >= depth) {
        // Counts back from the end: with 3 screens and depth 2 this reads index 1, the one just
        // below the top. The test above keeps the index within the stack.
        auto* below = stack[stack.size() - depth].get();
        if (dynamic_cast<UserProfileScreen*>(below) || dynamic_cast<MyProfileScreen*>(below))
            return;
    }
    openUser(navigation, user);
}

void CommentNavigation::showPictures(const ResNews& news, long index)
{
    const auto& pictures = news.pictures();
    if (!pictures || index < 0 || static_cast<size_t>(index) >= pictures->size())
        return;
    auto viewer = std::make_shared<PresentPictureViewController>();
    viewer->setCurrentPageIndex(index);
    viewer->setPictures(*pictures);
    viewer->presentView();
}
