#pragma once

namespace kit {
class ScreenViewer;
}

// The in-app browser on the service's three pages, with sample pages served in-process (no
// network), offered to the screen viewer as "browser.*". Where the page engine runs (a display)
// the pages render, and the coin mall's buttons speak to the screen through the page bridge.
class BrowserGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
