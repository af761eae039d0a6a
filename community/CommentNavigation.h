#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {
class NavigationController;
}
class ResUser;

// Where a tap on a commenter leads, for the comment lists. Main thread.
class CommentNavigation {
public:
    // The signed-in user's own "me" screen for their own id (compared as text), else that user's
    // profile (also when nobody is logged in); nothing for a user without an id.
    static void openUser(kit::NavigationController&, const std::shared_ptr<ResUser>&);
};
