/*
 * Opens community screens on the navigation controller the caller passes in. Pages that exist are
 * given their data and then pushed, while the others are placeholders told apart only by a text
 * key, so the user id passed for them is unused. The match comments screen is returned instead of
 * pushed, which leaves its placement to the caller.
 */
#include "app/CommunityStandInScreens.h"

#include "app/TabStandInViewController.h"
#include "community/NewsDetailViewController.h"
#include "community/RaceCommentsContentViewController.h"
#include "community/UserNewsContentViewController.h"
#include "kit/ui/NavigationController.h"

void CommunityStandInScreens::openUserProfile(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_profile_standin"), true);
}

void CommunityStandInScreens::openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news)
{
    auto screen = std::make_shared<NewsDetailViewController>();
    // Set before the push, so the screen already has its post when the navigation controller
    // receives it.
    screen->setNews(news);
    navigation.pushViewController(screen, true);
}

void CommunityStandInScreens::openPostNews(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("post_news_standin"), true);
}

void CommunityStandInScreens::openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title)
{
    auto screen = std::make_shared<UserNewsContentViewController>();
    // The id and title are likewise in place before the push.
    screen->setUserId(userId);
    screen->setTitle(title);
    navigation.pushViewController(screen, true);
}

std::shared_ptr<kit::ViewController> CommunityStandInScreens::makeRaceCommentsContentViewController()
{
    return std::make_shared<RaceCommentsContentViewController>();
}

void CommunityStandInScreens::openUserCircle(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_circle_standin"), true);
}
