/*
 * Builds the community area's screens for callers that know only the opener interface. Each call
 * makes a new screen, hands it its data and pushes it, animated, on the caller's navigation
 * controller, which then holds it. The race comments page is the exception: it is returned for the
 * caller to place. Nothing is stored here, so the calls are independent of each other and need no
 * order.
 */
#include "community/CommunityScreens.h"

#include "community/NewsDetailViewController.h"
#include "community/PostNewsCommentViewController.h"
#include "community/PostNewsViewController.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentsContentViewController.h"
#include "community/UserCircleViewController.h"
#include "community/UserNewsContentViewController.h"
#include "community/UserProfileViewController.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/ProfileOpener.h"

void CommunityScreens::openUserProfile(kit::NavigationController& navigation, const std::string& userId)
{
    // The signed-in user's own page is the "me" screen.
    const auto& session = NetworkManager::manager().session();
    // Without a session this test fails and the id opens the ordinary profile page.
    if (session && session->userId() == userId) {
        // When no ProfileOpener is registered the code falls through, and the user's own id opens
        // on the ordinary profile page instead of the tap doing nothing.
        if (auto* opener = ScreenOpener<ProfileOpener>::current()) {
            opener->openMyProfile(navigation);
            return;
        }
    }
    auto screen = std::make_shared<UserProfileViewController>();
    // The id goes in before the push, so the screen already has it if the push loads its view. The
    // other methods that pass data keep the same order.
    screen->setUserId(userId);
    navigation.pushViewController(screen, true);
}

void CommunityScreens::openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news)
{
    auto screen = std::make_shared<NewsDetailViewController>();
    screen->setNews(news);
    navigation.pushViewController(screen, true);
}

void CommunityScreens::openPostNews(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<PostNewsViewController>(), true);
}

void CommunityScreens::openPostRaceComment(kit::NavigationController& navigation, const std::shared_ptr<ResRace>& race, const std::shared_ptr<ResComment>& replyToComment)
{
    auto editor = std::make_shared<PostRaceCommentViewController>();
    editor->setRace(race);
    // Passed on as given, null included; nothing here tells a reply from a new comment.
    editor->setReplyToComment(replyToComment);
    navigation.pushViewController(editor, true);
}

void CommunityScreens::openPostNewsComment(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news, const std::shared_ptr<ResComment>& replyToComment)
{
    auto editor = std::make_shared<PostNewsCommentViewController>();
    editor->setNews(news);
    editor->setReplyToComment(replyToComment);
    navigation.pushViewController(editor, true);
}

void CommunityScreens::openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title)
{
    auto screen = std::make_shared<UserNewsContentViewController>();
    screen->setUserId(userId);
    // The title is the caller's text, used unchanged; it is not derived from the user id.
    screen->setTitle(title);
    navigation.pushViewController(screen, true);
}

// Gives the caller a new instance on each call. No reference stays here, so a caller that wants
// the page to keep its state must hold on to the pointer.
std::shared_ptr<kit::ViewController> CommunityScreens::makeRaceCommentsContentViewController()
{
    return std::make_shared<RaceCommentsContentViewController>();
}

void CommunityScreens::openUserCircle(kit::NavigationController& navigation, const std::string& userId)
{
    auto screen = std::make_shared<UserCircleViewController>();
    screen->setUserId(userId);
    navigation.pushViewController(screen, true);
}
