#pragma once

#include <memory>
#include <string>

namespace kit {
class NavigationController;
class ViewController;
}
class ResRaceDetailData;
class ResRecommendDetail;
class ResUser;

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
    // The tips tab of the match detail: a new tab controller that is also a RaceDetailTab.
    virtual std::shared_ptr<kit::ViewController> makeRaceDetailRecommendViewController() = 0;
    // Another user's posted tips, as that user's profile opens them: titled with the localized
    // "his_recommend", given the user's id and record, pushed animated.
    virtual void openUserRecommend(kit::NavigationController& navigation, const std::string& userId, const std::shared_ptr<ResUser>& user) = 0;
    // The detail of a tip the caller holds (a settled-tip message), pushed animated.
    virtual void openRecommendDetail(kit::NavigationController& navigation, const std::shared_ptr<ResRecommendDetail>& tip) = 0;
};
