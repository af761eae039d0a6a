#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class NavigationController;
}
class ResNews;
class ResUser;

// Where a tap on a commenter, a post's author or a post's picture leads, for the comment lists,
// the news feeds and a post's detail. Main thread.
class CommentNavigation {
public:
    // The signed-in user's own "me" screen for their own id (compared as text), else that user's
    // profile (also when nobody is logged in); nothing for a user without an id.
    static void openUser(kit::NavigationController&, const std::shared_ptr<ResUser>&);
    // A post's author: nothing when the screen `depth` places from the top of the stack (1 is the
    // top) is a profile (recognised by its interface: UserProfileScreen or
    // MyProfileScreen), as the post was reached from that profile; else as openUser.
    static void openAuthor(kit::NavigationController&, const std::shared_ptr<ResUser>&, size_t depth);
    // The picture viewer on the post's pictures, at the one tapped; nothing for an index the post
    // has no picture at.
    static void showPictures(const ResNews&, long index);
};
