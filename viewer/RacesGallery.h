#pragma once

#include <string>

namespace kit {
class ScreenViewer;
}

// The match lists and rows, offered to the screen viewer under "races.*" names: the live scores tab
// on each of its segments, the schedule tab, the favourites, the hot matches and the rows page.
// The screens load their matches through their own requests, answered from the sample answers of
// SampleService; the rows page shows the row kinds on the same samples.
class RacesGallery {
public:
    static void addTo(kit::ScreenViewer&);
    // The samples of a screen that shows the live scores tab: the full load answers "score", each
    // update after it the answer `updates` names; the half-time lines and the goal banner are on;
    // with `recentGoal`, the live list found a goal a moment ago (the scorer's name is highlighted).
    static void useLiveSamples(const std::string& updates, bool recentGoal);
};
