#pragma once

namespace kit {
class ScreenViewer;
}

// The shared widgets (popups, choosers, toolbars, the date chooser, the search bar, the analysis
// grid, the action sheet) on screens of sample contents, offered to the screen viewer under
// "widgets.*" names so each can be looked at and snapshotted at every phone size.
class WidgetGallery {
public:
    static void addTo(kit::ScreenViewer&);
};
