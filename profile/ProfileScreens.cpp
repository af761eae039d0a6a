/*
 * Opens the profile screens, each call building a new controller and pushing it with animation
 * onto the navigation controller it is given, so repeated calls stack separate instances.
 */
#include "profile/ProfileScreens.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "profile/MyMessgeViewController.h"
#include "profile/MyProfileViewController.h"
#include "profile/SettingsViewController.h"

void ProfileScreens::openSettings(kit::NavigationController& navigation)
{
    auto settings = std::make_shared<SettingsViewController>(kit::TableViewStyle::Grouped);
    // Set before the push, so the screen already has its title when it joins the stack.
    settings->setTitle(kit::localizedString("settings"));
    navigation.pushViewController(settings, true);
}

void ProfileScreens::openMyProfile(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<MyProfileViewController>(), true);
}

void ProfileScreens::openMessages(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<MyMessgeViewController>(), true);
}
