/*
 * Flips a user's follow state on the record first, then asks the server, and undoes the flip if
 * the request fails. The set of busy record addresses is shared with the request handlers and
 * blocks a second toggle until the first has ended. toggleFromList puts the login, self and guest
 * checks in front of toggle and sends its failure to the screen's HUD.
 */
#include "ui/UserFollowSwitch.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqUnFollowUser.h"
#include "ui/AccountGates.h"
#include "ui/BaseHudViewController.h"

namespace {

constexpr const char* CannotFollowYourselfKey = "cannot_follow_yourself";

}

bool UserFollowSwitch::isOfficialAccount(const ResUser& user)
{
    return user.userName() == std::optional<std::string>(OfficialUserName);
}

bool UserFollowSwitch::isSignedInUser(const ResUser& user)
{
    const auto& session = NetworkManager::manager().session();
    // A session without an id matches nobody, so a record that lacks an id is not mistaken for the
    // signed-in user.
    return session && session->userId() && user.userId() == session->userId();
}

bool UserFollowSwitch::offersFollowButton(const ResUser& user)
{
    return !isSignedInUser(user) && !isOfficialAccount(user);
}

bool UserFollowSwitch::isRunning(const ResUser& user) const
{
    // The lookup is by address, not by user id: two records of the same user are busy
    // independently of each other.
    return m_running->count(&user) > 0;
}

bool UserFollowSwitch::toggle(const std::shared_ptr<ResUser>& user, Shown shown, Failed failed)
{
    if (!user || isRunning(*user))
        return false;
    const bool follow = !user->isFollowed();
    user->setIsFollowed(follow);
    // The request keeps the record, so no other record takes its address while it is marked busy.
    m_running->insert(user.get());
    // Called after both the flip and the busy mark, so the screen draws the new state and a
    // disabled button in one go.
    if (shown)
        shown(*user);
    std::shared_ptr<ReqFollowUser> request = follow ? std::make_shared<ReqFollowUser>() : std::make_shared<ReqUnFollowUser>();
    request->setUserId(user->userId());
    // The handlers capture the shared set instead of this, so they can still clear the mark when
    // the switch is gone before the answer comes.
    request->request(
        [running = m_running, user, shown](const std::shared_ptr<kit::HttpOperation>&) {
            // The request has told the lists (ReqFollowUser), whoever is still there.
            running->erase(user.get());
            if (shown)
                shown(*user);
        },
        [running = m_running, user, follow, shown, failed](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            // The mark and the state are both put back before shown runs, because shown reads them
            // from the record and isRunning.
            running->erase(user.get());
            user->setIsFollowed(!follow);
            if (shown)
                shown(*user);
            if (failed)
                failed(outcome);
        });
    return true;
}

void UserFollowSwitch::toggleFromList(BaseHudViewController& screen, const std::shared_ptr<ResUser>& user, Shown shown)
{
    if (!user || !AccountGates::loginGate())
        return;
    if (isSignedInUser(*user)) {
        screen.sharedHudWithErrorText(kit::localizedString(CannotFollowYourselfKey));
        return;
    }
    auto* navigation = screen.navigationController();
    if (!navigation || !AccountGates::guestGate(*navigation))
        return;
    std::weak_ptr<BaseHudViewController> weak = std::static_pointer_cast<BaseHudViewController>(screen.shared_from_this());
    toggle(user, std::move(shown), [weak](const RequestOutcome& outcome) {
        if (auto self = weak.lock())
            self->sharedHudWithError(outcome, [] {});
    });
}
