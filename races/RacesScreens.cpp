/*
 * Creates two screens for callers that know only RacesOpener: the favourites list is titled and
 * pushed here, while the HotRacesViewController is returned for the caller to place.
 */
#include "races/RacesScreens.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "races/HotRacesViewController.h"
#include "races/UserFavedListViewController.h"

void RacesScreens::openUserFavedList(kit::NavigationController& navigation)
{
    auto list = std::make_shared<UserFavedListViewController>();
    list->setTitle(kit::localizedString("my_faved"));
    navigation.pushViewController(list, true);
}

std::shared_ptr<kit::ViewController> RacesScreens::makeHotRacesViewController()
{
    return std::make_shared<HotRacesViewController>();
}
