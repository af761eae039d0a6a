/*
 * Pushes a tip's detail screen directly, while a tap on a user goes out through whichever opener
 * is installed at the time, and does nothing if there is none.
 */
#include "tips/TipsNavigation.h"

#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tips/RecommendDetailViewController.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"

void TipsNavigation::openRecommendDetail(kit::NavigationController& navigation, const std::shared_ptr<ResRecommendDetail>& tip)
{
    // The tip is set before the push, so the detail already has it when it comes on screen.
    auto detail = std::make_shared<RecommendDetailViewController>();
    detail->setRecommendDetail(tip);
    navigation.pushViewController(detail, true);
}

void TipsNavigation::openUser(kit::NavigationController& navigation, const std::optional<std::string>& userId)
{
    if (!userId)
        return;
    // The early return above guarantees an id here, so the dereference below is valid.
    const auto& session = NetworkManager::manager().session();
    if (session && session->userId() == userId) {
        if (auto* opener = ScreenOpener<ProfileOpener>::current())
            opener->openMyProfile(navigation);
        return;
    }
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openUserProfile(navigation, *userId);
}
