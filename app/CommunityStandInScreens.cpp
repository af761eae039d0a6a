#include "app/CommunityStandInScreens.h"

#include "app/TabStandInViewController.h"
#include "kit/ui/NavigationController.h"

void CommunityStandInScreens::openUserProfile(kit::NavigationController& navigation, const std::string&)
{
    navigation.pushViewController(std::make_shared<TabStandInViewController>("user_profile_standin"), true);
}
