#pragma once

#include <optional>
#include <string>

class ResUserSession;

// What the "me" tab's head shows, worked out from the session alone:
// - with a session: the photo from its address, the name ("guest" for a generated account), the
//   check-in button (selected and no longer tappable once today's check-in is done), the coin row
//   ("account_coin_count" and the balance) and a tappable photo; the message button is marked
//   while a comment or a notification is unread;
// - without one: the placeholder photo, "not_login", the login button in the check-in button's
//   place, no coin row, nothing marked;
// - the three return rates of the session (none without one).
// Main thread (reads the localized strings).
class MyProfileHeadContent {
public:
    bool loggedIn = false;
    // The photo's address; none for the placeholder or a session without one.
    std::optional<std::string> photo;
    std::string name;
    bool checkInDone = false;
    // Empty without a session.
    std::string coinText;
    bool hasUnreadMessages = false;
    std::optional<std::string> weekReturnRate;
    std::optional<std::string> monthReturnRate;
    std::optional<std::string> seasonReturnRate;

    // `session` none: nobody is logged in.
    static MyProfileHeadContent make(const ResUserSession* session);
};
