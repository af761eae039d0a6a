#pragma once

#include "ui/openers/CommunityOpener.h"

// The app's side of CommunityOpener: one user's posts page, a post's detail and the match comments
// tab are the community area's own; the screens still to come (a user's profile, the post editor)
// are plain pages saying what will show there. Installed at start-up.
class CommunityStandInScreens : public CommunityOpener {
public:
    void openUserProfile(kit::NavigationController& navigation, const std::string& userId) override;
    void openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news) override;
    void openPostNews(kit::NavigationController& navigation) override;
    void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) override;
    std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() override;
    void openUserCircle(kit::NavigationController& navigation, const std::string& userId) override;
};
