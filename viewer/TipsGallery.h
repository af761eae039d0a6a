#pragma once

namespace kit {
class ScreenViewer;
}

// The tips area's screens, offered to the screen viewer under "tips.*" names: the rank lists on
// each of their tabs (and with the period chooser open), an empty ranking, the user's own posted and
// bought tips, a match's tips tab (live, finished, empty, logged out), another user's tips and the
// tip detail (settled, open, void, one's own). The lists load through their own requests, answered
// from the sample answers of SampleService; the tips tab, the user's tips and the detail show the
// viewer's sample user signed in.
class TipsGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
