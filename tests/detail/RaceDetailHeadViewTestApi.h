#pragma once

#include "detail/RaceDetailHeadView.h"

#include <string>

// The rule of the match head the tests check on its own: the live odds line's text.
class RaceDetailHeadViewTestApi {
public:
    static std::string liveOddsLine(const ResRaceDetailData& data, bool narrowScreen)
    {
        return RaceDetailHeadView::liveOddsLine(data, narrowScreen);
    }
};
