#pragma once

#include "ui/openers/RacesOpener.h"

// The match-list area's side of RacesOpener, installed at start-up.
class RacesScreens : public RacesOpener {
public:
    void openUserFavedList(kit::NavigationController& navigation) override;
    std::shared_ptr<kit::ViewController> makeHotRacesViewController() override;
};
