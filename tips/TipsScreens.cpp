/*
 * Builds two of the tips area's screens for callers that know only the opener interface: the
 * ranking is handed back for the caller to place, while the user's own tips are pushed here,
 * animated.
 */
#include "tips/TipsScreens.h"

#include "kit/ui/NavigationController.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RankListContentViewController.h"

void TipsScreens::openSubmitRecommend(kit::NavigationController&, const std::shared_ptr<ResRaceDetailData>&)
{
}

std::shared_ptr<kit::ViewController> TipsScreens::makeRankListContentViewController()
{
    return std::make_shared<RankListContentViewController>();
}

void TipsScreens::openMyRecommend(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<MyRecommendContentViewController>(), true);
}
