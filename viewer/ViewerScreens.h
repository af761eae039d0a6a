#pragma once

namespace kit {
class ScreenViewer;
}

// Every screen the viewer offers (kaxolin --screen NAME, --list-screens), gathered from the areas'
// galleries, and what they run on: the sample service (answers from the answer files, settings in
// memory) and the screen openers. The executable and the test that draws every screen share it.
class ViewerScreens {
public:
    // Before the first screen is made (and before the network manager is first used).
    static void install();
    static void addTo(kit::ScreenViewer&);
};
