#pragma once

#include <string>

namespace kit {
class NavigationController;
}

// The screens of the community area, as the other areas open them. Main thread.
class CommunityOpener {
public:
    virtual ~CommunityOpener() = default;
    // Another user's profile, as a tap on a user opens it: a new profile given the user's id,
    // pushed animated on `navigation`.
    virtual void openUserProfile(kit::NavigationController& navigation, const std::string& userId) = 0;
};
