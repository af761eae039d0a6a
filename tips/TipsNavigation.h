#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {
class NavigationController;
}
class ResRecommendDetail;

// The screens the tip lists and the tip detail open, in one place. Main thread.
class TipsNavigation {
public:
    // Pushes the tip detail showing `tip`, animated.
    static void openRecommendDetail(kit::NavigationController&, const std::shared_ptr<ResRecommendDetail>& tip);
    // A tap on a user: the signed-in user's own "me" screen for their own id, else that user's
    // profile (also when nobody is logged in). Nothing for a user without an id.
    static void openUser(kit::NavigationController&, const std::optional<std::string>& userId);
};
