#pragma once

#include <string>

namespace kit {
class NavigationController;
}

// The screens of the match-detail area, as the other areas open them. Main thread.
class DetailOpener {
public:
    virtual ~DetailOpener() = default;
    // The match detail, as every match list opens it: a new detail screen titled `leagueName` and
    // given the match id, pushed animated on `navigation`. The detail loads the match itself and
    // gives nothing back.
    virtual void openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId) = 0;
};
