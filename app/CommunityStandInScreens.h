#pragma once

#include "ui/openers/CommunityOpener.h"

// The app's side of CommunityOpener until the community screens come: each screen it opens is a
// plain page saying what will show there. Installed at start-up.
class CommunityStandInScreens : public CommunityOpener {
public:
    void openUserProfile(kit::NavigationController& navigation, const std::string& userId) override;
    void openUserCircle(kit::NavigationController& navigation, const std::string& userId) override;
    void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) override;
};
