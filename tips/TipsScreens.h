#pragma once

#include "ui/openers/TipsOpener.h"

// The tips area's side of TipsOpener, installed at start-up.
class TipsScreens : public TipsOpener {
public:
    // The tip form is not built yet: the tap opens nothing, as before the area had an opener.
    void openSubmitRecommend(kit::NavigationController& navigation, const std::shared_ptr<ResRaceDetailData>& raceDetailData) override;
    std::shared_ptr<kit::ViewController> makeRankListContentViewController() override;
    void openMyRecommend(kit::NavigationController& navigation) override;
};
