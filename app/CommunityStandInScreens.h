#pragma once

#include "ui/openers/CommunityOpener.h"

// The app's side of CommunityOpener while the community screens come one by one: a screen that is
// not in the app yet opens as a plain page saying what will show there; the match comments tab is
// the community area's own. Installed at start-up.
class CommunityStandInScreens : public CommunityOpener {
public:
    void openUserProfile(kit::NavigationController& navigation, const std::string& userId) override;
    std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() override;
};
