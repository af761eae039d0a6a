#pragma once

#include <memory>

namespace kit {
class NavigationController;
class ViewController;
}

// The screens of the match-list area, as the other areas open them. Main thread.
class RacesOpener {
public:
    virtual ~RacesOpener() = default;
    // The logged-in user's favourite matches, as the "me" tab opens them: a list titled with the
    // localized "my_faved", pushed animated.
    virtual void openUserFavedList(kit::NavigationController& navigation) = 0;
    // The hot matches list, which the discovery tab makes once and shows as one of its pages.
    virtual std::shared_ptr<kit::ViewController> makeHotRacesViewController() = 0;
};
