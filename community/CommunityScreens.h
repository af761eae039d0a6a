#pragma once

#include "ui/openers/CommunityOpener.h"

// The app's side of CommunityOpener: every community screen another area opens (one user's posts
// page, a post's detail, the match comments tab, a user's profile (the "me" screen for the signed-in
// user's own id) and circle, the post editor, the comment editors of a match and of a post) is the community area's own. Installed at start-up.
class CommunityScreens : public CommunityOpener {
public:
    void openUserProfile(kit::NavigationController& navigation, const std::string& userId) override;
    void openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news) override;
    void openPostNews(kit::NavigationController& navigation) override;
    void openPostRaceComment(kit::NavigationController& navigation, const std::shared_ptr<ResRace>& race, const std::shared_ptr<ResComment>& replyToComment) override;
    void openPostNewsComment(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news, const std::shared_ptr<ResComment>& replyToComment) override;
    void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) override;
    std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() override;
    void openUserCircle(kit::NavigationController& navigation, const std::string& userId) override;
};
