#pragma once

#include <string>

namespace kit {
class NavigationController;
}

// The match detail, as every match list opens it: a new detail screen titled with the match's
// league name and given the match id, pushed animated. The detail loads the match itself and gives
// nothing back. Main thread.
class RaceDetailOpener {
public:
    virtual ~RaceDetailOpener() = default;
    // Pushes the detail of match `raceId` on `navigation`, titled `leagueName`.
    virtual void openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId) = 0;
};
