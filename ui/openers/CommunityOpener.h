#pragma once

#include <memory>
#include <string>

namespace kit {
class NavigationController;
class ViewController;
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
    // The comments tab of the match detail: a new tab controller that is also a RaceDetailTab.
    virtual std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() = 0;
};
