#include "app/CommunityStandInScreens.h"

#include "app/TabStandInViewController.h"
#include "kit/ui/NavigationController.h"

void CommunityStandInScreens::openUserProfile(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_profile_standin"), true);
}

void CommunityStandInScreens::openUserCircle(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_circle_standin"), true);
}

void CommunityStandInScreens::openUserNews(kit::NavigationController& navigation, const std::string&, const std::string& title)
{
    auto page = std::make_shared<TabStandInViewController>("user_news_standin");
    page->setTitle(title);
    navigation.pushViewController(page, true);
}
