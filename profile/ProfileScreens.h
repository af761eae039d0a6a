#pragma once

#include "ui/openers/ProfileOpener.h"

// The profile area's side of the openers other areas use, installed at start-up.
class ProfileScreens : public ProfileOpener {
public:
    void openSettings(kit::NavigationController& navigation) override;
};
