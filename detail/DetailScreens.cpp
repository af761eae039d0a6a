/*
 * Creates the detail screen for one race, giving it its title and race id before it is pushed.
 */
#include "detail/DetailScreens.h"

#include "detail/RaceDetailViewController.h"
#include "kit/ui/NavigationController.h"

void DetailScreens::openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId)
{
    auto detail = std::make_shared<RaceDetailViewController>();
    detail->setTitle(leagueName);
    detail->setRaceId(raceId);
    navigation.pushViewController(detail, true);
}
