#pragma once

#include <memory>

namespace kit {
class NavigationController;
class ViewController;
}
class ResRaceDetailData;

// The screens of the tips area, as the other areas open them. Main thread.
class TipsOpener {
public:
    virtual ~TipsOpener() = default;
    // The tip form on a match, as the match detail's tip button opens it: a new form given the
    // match's detail record, pushed animated on `navigation`.
    virtual void openSubmitRecommend(kit::NavigationController& navigation, const std::shared_ptr<ResRaceDetailData>& raceDetailData) = 0;
    // The rank lists (professional, wealth and loser), which the discovery tab makes once and
    // shows as one of its pages.
    virtual std::shared_ptr<kit::ViewController> makeRankListContentViewController() = 0;
    // The signed-in user's posted and bought tips, as the "me" tab opens them: pushed animated.
    virtual void openMyRecommend(kit::NavigationController& navigation) = 0;
};
