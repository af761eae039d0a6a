#pragma once

#include "ui/openers/SettingsOpener.h"

// The profile area's side of the openers other areas use, installed at start-up.
class ProfileScreens : public SettingsOpener {
public:
    void openSettings(kit::NavigationController& navigation) override;
};
