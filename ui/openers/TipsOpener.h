#pragma once

#include <memory>

namespace kit {
class NavigationController;
}
class ResRaceDetailData;

// The screens of the tips area, as the other areas open them. Main thread.
class TipsOpener {
public:
    virtual ~TipsOpener() = default;
    // The tip form on a match, as the match detail's tip button opens it: a new form given the
    // match's detail record, pushed animated on `navigation`.
    virtual void openSubmitRecommend(kit::NavigationController& navigation, const std::shared_ptr<ResRaceDetailData>& raceDetailData) = 0;
};
