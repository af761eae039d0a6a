#pragma once

namespace kit {
class ScreenViewer;
}

// The match detail, offered to the screen viewer under "detail.*" names: a live, a not-begun and a
// finished match, and the live match on each of its drawn tabs. The screen loads its match through
// its own request, answered from the sample answers ("race/view" and its variants) of SampleService.
class DetailGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
