#pragma once

namespace kit {
class NavigationController;
}

// The screens of the profile area (the "me" tab's), as the other areas open them. Main thread.
class ProfileOpener {
public:
    virtual ~ProfileOpener() = default;
    // The settings screen, as the live scores tab opens it from its bar button: a grouped list
    // titled with the localized "settings", pushed animated.
    virtual void openSettings(kit::NavigationController& navigation) = 0;
};
