#include "tips/TipsScreens.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RaceDetailRecommendViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/SubmitRecommendViewController.h"
#include "tips/TipsNavigation.h"
#include "tips/UserRecommendViewController.h"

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

std::shared_ptr<kit::ViewController> TipsScreens::makeRaceDetailRecommendViewController()
{
    return std::make_shared<RaceDetailRecommendViewController>();
}

void TipsScreens::openUserRecommend(kit::NavigationController& navigation, const std::string& userId, const std::shared_ptr<ResUser>& user)
{
    auto list = std::make_shared<UserRecommendViewController>();
    list->setUserId(userId);
    list->setUser(user);
    list->setTitle(kit::localizedString("his_recommend"));
    navigation.pushViewController(list, true);
}

void TipsScreens::openRecommendDetail(kit::NavigationController& navigation, const std::shared_ptr<ResRecommendDetail>& tip)
{
    TipsNavigation::openRecommendDetail(navigation, tip);
}
