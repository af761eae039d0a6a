#include "community/CommentNavigation.h"

#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"

void CommentNavigation::openUser(kit::NavigationController& navigation, const std::shared_ptr<ResUser>& user)
{
    if (!user || !user->userId())
        return;
    const auto& session = NetworkManager::manager().session();
    if (session && session->userId() == user->userId()) {
        if (auto* opener = ScreenOpener<ProfileOpener>::current())
            opener->openMyProfile(navigation);
        return;
    }
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openUserProfile(navigation, *user->userId());
}
