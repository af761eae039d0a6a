#include "tips/TipsScreens.h"

#include "kit/ui/NavigationController.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/SubmitRecommendViewController.h"

void TipsScreens::openSubmitRecommend(kit::NavigationController& navigation, const std::shared_ptr<ResRaceDetailData>& raceDetailData)
{
    auto form = std::make_shared<SubmitRecommendViewController>();
    form->setRaceDetailData(raceDetailData);
    navigation.pushViewController(form, true);
}

std::shared_ptr<kit::ViewController> TipsScreens::makeRankListContentViewController()
{
    return std::make_shared<RankListContentViewController>();
}

void TipsScreens::openMyRecommend(kit::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<MyRecommendContentViewController>(), true);
}
