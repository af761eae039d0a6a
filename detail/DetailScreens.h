#pragma once

#include "ui/openers/DetailOpener.h"

// The detail area's side of DetailOpener, installed at start-up.
class DetailScreens : public DetailOpener {
public:
    void openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId) override;
};
