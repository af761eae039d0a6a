#pragma once

#include "ui/openers/RaceDetailTabs.h"

// The match detail's tabs that other areas draw, each from its own area's opener: the tips tab
// from the tips area (TipsOpener::makeRaceDetailRecommendViewController), the comments tab from
// the community area (CommunityOpener::makeRaceCommentsContentViewController). Where an opener
// makes none, the detail shows its empty tab there.
class RaceDetailTabScreens : public RaceDetailTabMaker {
public:
    std::shared_ptr<kit::ViewController> makeRaceDetailTab(Tab) override;
};
