#pragma once

#include <string>

namespace kit {
class NavigationController;
}

// Another user's profile screen as the screens above it see it: a tip opened from a list that was
// itself opened from a profile does not offer that profile again. The community area's profile
// screen derives from it.
class UserProfileScreen {
public:
    virtual ~UserProfileScreen() = default;
};

// The screens of the community area, as the other areas open them. Main thread.
class CommunityOpener {
public:
    virtual ~CommunityOpener() = default;
    // Another user's profile, as a tap on a user opens it: a new profile given the user's id,
    // pushed animated on `navigation`.
    virtual void openUserProfile(kit::NavigationController& navigation, const std::string& userId) = 0;
    // A user's circle (the users he follows and his followers), as the "me" tab opens the signed-in
    // user's: given the user's id, pushed animated; the page titles itself.
    virtual void openUserCircle(kit::NavigationController& navigation, const std::string& userId) = 0;
    // A user's own news posts, as the "me" tab opens the signed-in user's: given the user's id and
    // the title, pushed animated.
    virtual void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) = 0;
};
