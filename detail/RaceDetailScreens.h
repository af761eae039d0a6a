#pragma once

#include "ui/openers/RaceDetailOpener.h"

// The detail area's side of RaceDetailOpener, installed at start-up.
class RaceDetailScreens : public RaceDetailOpener {
public:
    void openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId) override;
};
