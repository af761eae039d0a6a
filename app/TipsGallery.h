#pragma once

namespace kit {
class ScreenViewer;
}

// The tips area's screens, offered to the screen viewer under "tips.*" names: the rank lists on
// each of their tabs (and with the period chooser open), an empty ranking, and the user's own tips.
// The lists load through their own requests, answered from the sample answers of SampleService.
class TipsGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
