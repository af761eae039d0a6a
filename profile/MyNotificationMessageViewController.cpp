/*
 * Reuses the loading and paging of the comment-reply screen for notifications by supplying another
 * request, another cell and another reaction to a tap. Each message is turned into a
 * NotificationMessageContent, and that value decides the row's height, its look and the screen a
 * tap opens, so the three agree as long as they all go through make(). A row whose message cannot
 * be found gets no height, an unfilled cell and no reaction to a tap.
 */
#include "profile/MyNotificationMessageViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "profile/NotificationMessageCell.h"
#include "profile/NotificationMessageContent.h"
#include "service/NetworkManager.h"
#include "service/models/ResLeague.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqMyNotificationMessageList.h"
#include "ui/DataEmptyView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/TipsOpener.h"

namespace {

constexpr const char* MyNotificationMessageEmptyTitleKey = "no_notification";

}

MyNotificationMessageViewController::MyNotificationMessageViewController(kit::TableViewStyle style)
    : MyCommentMessageViewController(style)
{
}

MyNotificationMessageViewController::~MyNotificationMessageViewController() = default;

void MyNotificationMessageViewController::viewDidLoad()
{
    // The base class goes first, so nothing it sets up can overwrite the title given below.
    MyCommentMessageViewController::viewDidLoad();
    dataEmptyView()->setTitle(kit::localizedString(MyNotificationMessageEmptyTitleKey));
    tableView().registerClass<NotificationMessageCell>(NotificationCellIdentifier);
}

std::shared_ptr<ReqMyCommendMessageList> MyNotificationMessageViewController::makeRequest() const
{
    return std::make_shared<ReqMyNotificationMessageList>();
}

void MyNotificationMessageViewController::doResetCount()
{
    const auto& session = NetworkManager::manager().session();
    // The counter lives in the session, so with nobody logged in there is nothing to clear.
    // isNeedResetCount() can hold the reset back even with a session.
    if (isNeedResetCount() && session)
        session->setUnreadNotificationCount(0);
}

double MyNotificationMessageViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    auto message = messageAt(indexPath);
    if (!message)
        return 0;
    // A cell that is never shown is filled just as cellForRowAtIndexPath fills the visible one,
    // then asked for its height. Content set in only one of the two places would leave rows too
    // short or too tall.
    NotificationMessageCell measure;
    measure.setContent(NotificationMessageContent::make(*message));
    return measure.getCellHeight();
}

std::shared_ptr<kit::TableViewCell> MyNotificationMessageViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<NotificationMessageCell>(NotificationCellIdentifier, indexPath);
    auto message = messageAt(indexPath);
    // Without a message the dequeued cell goes back unfilled; heightForRowAtIndexPath gives such a
    // row a height of 0.
    if (!cell || !message)
        return cell;
    cell->setContent(NotificationMessageContent::make(*message));
    cell->setNeedsLayout();
    return cell;
}

void MyNotificationMessageViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    auto* navigation = navigationController();
    auto message = messageAt(indexPath);
    if (!navigation || !message)
        return;
    // The target comes from the same content the row was drawn from. Each case still checks the
    // model it needs, since the target alone does not prove that the ids are there.
    switch (NotificationMessageContent::make(*message).target) {
    case NotificationMessageContent::Target::UserProfile: {
        const auto& follower = message->follower();
        if (!follower || !follower->userId())
            return;
        if (auto* opener = ScreenOpener<CommunityOpener>::current())
            opener->openUserProfile(*navigation, *follower->userId());
        return;
    }
    case NotificationMessageContent::Target::RecommendDetail: {
        if (!message->recommend())
            return;
        // The tip is the signed-in user's own: its detail shows them as the author.
        auto tip = std::make_shared<ResRecommendDetail>(*message->recommend());
        // The tip is a new object built from the message's one, so setOwner below changes this
        // object and not the one the message holds. Without a session the owner is set all the
        // same, with no fields filled.
        auto owner = std::make_shared<ResUser>();
        if (const auto& session = NetworkManager::manager().session()) {
            owner->setUserId(session->userId());
            owner->setUserName(session->userName());
            owner->setPhoto(session->photo());
        }
        tip->setOwner(owner);
        if (auto* opener = ScreenOpener<TipsOpener>::current())
            opener->openRecommendDetail(*navigation, tip);
        return;
    }
    case NotificationMessageContent::Target::Race: {
        const auto& race = message->race();
        if (!race || !race->id())
            return;
        // Only the race id is required. A missing league, or a league without a name, opens the
        // race with an empty league name.
        const auto& league = race->league();
        if (auto* opener = ScreenOpener<DetailOpener>::current())
            opener->openRaceDetail(*navigation, league ? league->name().value_or("") : std::string(), *race->id());
        return;
    }
    case NotificationMessageContent::Target::None:
        return;
    }
}
