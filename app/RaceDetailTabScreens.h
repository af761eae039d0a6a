#pragma once

#include "ui/openers/RaceDetailTabs.h"

// The match detail's tabs that other areas draw, each from its own area's opener: the tips tab
// from the tips area. The comments tab comes with the community area; until then none is made and
// the detail shows its empty tab there.
class RaceDetailTabScreens : public RaceDetailTabMaker {
public:
    std::shared_ptr<kit::ViewController> makeRaceDetailTab(Tab) override;
};
