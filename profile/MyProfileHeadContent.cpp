/*
 * Turns a session into the plain values the head of the "me" tab displays, so the view needs no
 * session to fill its texts.
 */
#include "profile/MyProfileHeadContent.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/models/ResUserSession.h"

namespace {

// The label and the balance are joined without a space: a label "Coins:" and a balance of 120 give
// "Coins:120".
constexpr const char* CoinFormat = "%@%ld";

}

MyProfileHeadContent MyProfileHeadContent::make(const ResUserSession* session)
{
    MyProfileHeadContent content;
    // Every field but the name keeps its default.
    if (!session) {
        content.name = kit::localizedString("not_login");
        return content;
    }
    content.loggedIn = true;
    content.photo = session->photo();
    content.name = session->isGuest() ? kit::localizedString("guest") : session->userName().value_or("");
    content.checkInDone = session->isQianDaoDone();
    content.coinText = kit::format(CoinFormat, { kit::localizedString("account_coin_count"), session->coin() });
    content.hasUnreadMessages = session->unreadCommentCount() + session->unreadNotificationCount() >= 1;
    content.weekReturnRate = session->weekReturnRate();
    content.monthReturnRate = session->monthReturnRate();
    content.seasonReturnRate = session->seasonReturnRate();
    return content;
}
