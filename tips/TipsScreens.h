#pragma once

#include "ui/openers/TipsOpener.h"

// The tips area's side of TipsOpener, installed at start-up.
class TipsScreens : public TipsOpener {
public:
    void openSubmitRecommend(kit::NavigationController& navigation, const std::shared_ptr<ResRaceDetailData>& raceDetailData) override;
    std::shared_ptr<kit::ViewController> makeRankListContentViewController() override;
    void openMyRecommend(kit::NavigationController& navigation) override;
    std::shared_ptr<kit::ViewController> makeRaceDetailRecommendViewController() override;
    void openUserRecommend(kit::NavigationController& navigation, const std::string& userId, const std::shared_ptr<ResUser>& user) override;
    void openRecommendDetail(kit::NavigationController& navigation, const std::shared_ptr<ResRecommendDetail>& tip) override;
};
