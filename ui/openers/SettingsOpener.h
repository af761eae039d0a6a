#pragma once

namespace kit {
class NavigationController;
}

// The settings screen of the profile area, as the live scores tab opens it from its bar button:
// a grouped list titled with the localized "settings", pushed animated. Main thread.
class SettingsOpener {
public:
    virtual ~SettingsOpener() = default;
    virtual void openSettings(kit::NavigationController& navigation) = 0;
};
