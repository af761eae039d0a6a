#pragma once

namespace kit {
class NavigationController;
}

// The signed-in user's own "me" screen as the screens above it see it: a feed opened from it does not
// open it again for a tap on a user. The profile area's "me" screen derives from it.
class MyProfileScreen {
public:
    virtual ~MyProfileScreen() = default;
};

// The screens of the profile area (the "me" tab's), as the other areas open them. Main thread.
class ProfileOpener {
public:
    virtual ~ProfileOpener() = default;
    // The settings screen, as the live scores tab opens it from its bar button: a grouped list
    // titled with the localized "settings", pushed animated.
    virtual void openSettings(kit::NavigationController& navigation) = 0;
    // The signed-in user's own "me" screen, as a tap on the user's own row opens it: pushed
    // animated.
    virtual void openMyProfile(kit::NavigationController& navigation) = 0;
    // The messages page (replies to one's comments and notifications), as the "me" tab's bar
    // button opens it: pushed animated.
    virtual void openMessages(kit::NavigationController& navigation) = 0;
};
