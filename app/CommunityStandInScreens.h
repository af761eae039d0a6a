#pragma once

#include "ui/openers/CommunityOpener.h"

// The app's side of CommunityOpener: one user's posts page, the match comments tab, a user's
// profile (the "me" screen for the signed-in user's own id) and circle and the post editor are the
// community area's own; the screen still to come (a post's detail) is a plain page saying what will
// show there. Installed at start-up.
class CommunityStandInScreens : public CommunityOpener {
public:
    void openUserProfile(kit::NavigationController& navigation, const std::string& userId) override;
    void openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news) override;
    void openPostNews(kit::NavigationController& navigation) override;
    void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) override;
    std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() override;
    void openUserCircle(kit::NavigationController& navigation, const std::string& userId) override;
};
