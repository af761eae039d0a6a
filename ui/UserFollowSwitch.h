#pragma once

#include "service/RequestOutcome.h"

#include <functional>
#include <memory>
#include <set>

class BaseHudViewController;
class ResUser;

// Following and unfollowing a user at once, as the profile page, the follow lists and the ranking
// list do it: the user's record flips its follow state before the server answers and "user/follow"
// or "user/unfollow" goes out for that user; while it runs the user counts as busy (their follow
// buttons are disabled, and a second toggle sends nothing). A success has the lists reload (the
// request posts "NotificationRefreshFollowStatusChanged"); a failure sets the state back on the
// record the toggle was for, never on a row that may show another user by now. The screen is told
// after each change (`shown`, with the user whose state or busy flag changed) and shows it wherever
// that user is shown. The handlers keep what `shown` and `failed` capture until the request ends,
// so those capture their screen weakly. Main thread.
class UserFollowSwitch {
public:
    // The service's official account, recognised by its user name alone: nobody follows it.
    static constexpr const char* OfficialUserName = "VOdodu";

    static bool isOfficialAccount(const ResUser&);
    // Whether the user is the signed-in one (by id; never when nobody is signed in).
    static bool isSignedInUser(const ResUser&);
    // Whether a list row shows a follow button for the user: not for oneself, nor for the official
    // account.
    static bool offersFollowButton(const ResUser&);

    using Shown = std::function<void(const ResUser&)>;
    using Failed = std::function<void(const RequestOutcome&)>;

    // Whether a follow or unfollow request for this record runs.
    bool isRunning(const ResUser&) const;
    // Flips the record and sends the request; false, changing nothing, while one runs for it.
    bool toggle(const std::shared_ptr<ResUser>& user, Shown shown, Failed failed);
    // A list row's follow button (the follow lists, the professional ranking), for the user of that
    // row's own record: the login gate, oneself refused in the screen's HUD
    // ("cannot_follow_yourself"), the guest gate, then the toggle, whose refusal the screen's HUD
    // shows. The request holds the screen weakly.
    void toggleFromList(BaseHudViewController& screen, const std::shared_ptr<ResUser>& user, Shown shown);

private:
    std::shared_ptr<std::set<const ResUser*>> m_running = std::make_shared<std::set<const ResUser*>>();
};
