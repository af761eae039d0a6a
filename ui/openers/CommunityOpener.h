#pragma once

#include <memory>
#include <string>

namespace kit {
class NavigationController;
class ViewController;
}
class ResComment;
class ResNews;
class ResRace;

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
    // A post's detail with its comments, as a tap on a post's row opens it: given the post, pushed
    // animated.
    virtual void openNewsDetail(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news) = 0;
    // The editor of a new post, as the add-post buttons open it (past their gates): pushed animated.
    virtual void openPostNews(kit::NavigationController& navigation) = 0;
    // The comment editor of a match, as a reply from the user's messages opens it (past its gates):
    // given the match and the comment answered (none for a new comment), pushed animated. A sent
    // comment makes the comment lists reload.
    virtual void openPostRaceComment(kit::NavigationController& navigation, const std::shared_ptr<ResRace>& race, const std::shared_ptr<ResComment>& replyToComment) = 0;
    // The comment editor of a post, the same way: given the post and the comment answered.
    virtual void openPostNewsComment(kit::NavigationController& navigation, const std::shared_ptr<ResNews>& news, const std::shared_ptr<ResComment>& replyToComment) = 0;
    // One user's posts on a page of their own, titled `title`, pushed animated; on the signed-in
    // user's own page it offers the add-post button.
    virtual void openUserNews(kit::NavigationController& navigation, const std::string& userId, const std::string& title) = 0;
    // The comments tab of the match detail: a new tab controller that is also a RaceDetailTab.
    virtual std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() = 0;
    // A user's circle (the users he follows and his followers), as the "me" tab opens the signed-in
    // user's: given the user's id, pushed animated; the page titles itself.
    virtual void openUserCircle(kit::NavigationController& navigation, const std::string& userId) = 0;
};
