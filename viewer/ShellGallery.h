#pragma once

namespace kit {
class ScreenViewer;
}

// The app shell's screens for the viewer ("shell.*"): the root screen on its first tab and on the
// "me" tab with the unread dot, the notice banner over the root screen, and the settings screen.
class ShellGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
