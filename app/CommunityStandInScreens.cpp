#include "app/CommunityStandInScreens.h"

#include "app/TabStandInViewController.h"
#include "community/RaceCommentsContentViewController.h"
#include "kit/ui/NavigationController.h"

void CommunityStandInScreens::openUserProfile(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_profile_standin"), true);
}

std::shared_ptr<kit::ViewController> CommunityStandInScreens::makeRaceCommentsContentViewController()
{
    return std::make_shared<RaceCommentsContentViewController>();
}
