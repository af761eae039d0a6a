// The messages page against the whole stand-in over loopback, with the real libcurl transport:
// another user's reply to one's match comment reaches the replies box with the unread badge, shows
// with its match, and once read the badge clears, here and in the stand-in.
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "profile/BadgeView.h"
#include "profile/CommentMessageCell.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyMessgeViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResComment.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqPostRaceComment.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class MessagesEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void releaseScreens() override { m_page.reset(); }

    // Signs in as `id`, whoever was signed in before.
    void signInAgain(std::int64_t id)
    {
        NetworkManager::manager().setSession(nullptr);
        signIn(id);
        ASSERT_EQ(NetworkManager::manager().session()->userId(), std::to_string(id));
    }
    // A match comment of `author` already made, read on the stand-in's world (under its lock).
    std::optional<standin::CommunityStore::Comment> commentOf(std::int64_t author)
    {
        for (const auto& comment : community().store().comments) {
            if (comment.userId == author && comment.onRace && !comment.deleted && comment.addTime <= Start)
                return comment;
        }
        return std::nullopt;
    }
    // The stand-in's message of the reply `commentId`, read or not; none when there is none.
    std::optional<bool> replyMessageRead(std::int64_t commentId)
    {
        return m_server->withWorld([&]() -> std::optional<bool> {
            for (const auto& message : community().store().messages) {
                if (message.commentId == commentId)
                    return message.read;
            }
            return std::nullopt;
        });
    }

    std::shared_ptr<MyMessgeViewController> m_page;
};

TEST_F(MessagesEndToEndTest, AReplyFromAnotherUserShowsWithItsBadgeAndClearsWhenRead)
{
    std::optional<standin::CommunityStore::Comment> answered;
    const auto author = boundUser([&](standin::User& user) { return bool(answered = commentOf(user.id)); });
    ASSERT_NE(author, 0);
    const auto replier = boundUser([&](standin::User& user) { return user.id != author; });
    ASSERT_NE(replier, 0);
    // The author's box holds nothing unread before the reply.
    m_server->withWorld([&] {
        for (auto& message : community().store().messages) {
            if (message.userId == author)
                message.read = true;
        }
    });

    signInAgain(replier);
    const std::string text = "Fair point, but their keeper saved everything tonight";
    auto reply = std::make_shared<ReqPostRaceComment>();
    reply->setComment(text);
    reply->setRaceId(std::to_string(answered->ownerId));
    reply->setReplyToId(std::to_string(answered->id));
    bool sent = false;
    reply->request([&](auto&&...) { sent = true; }, [](auto&&...) {});
    ASSERT_TRUE(waitFor([&] { return sent; }));
    const auto replyId = m_server->withWorld([&] { return community().store().comments.back().id; });
    EXPECT_EQ(replyMessageRead(replyId), false);

    signInAgain(author);
    EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 1);
    m_page = std::make_shared<MyMessgeViewController>();
    m_navigation = std::make_shared<BaseNavigationController>(m_page);
    window->setRootViewController(m_navigation);
    runPending();
    EXPECT_EQ(m_page->toolBar()->selectedIndex(), 0u);
    EXPECT_FALSE(m_page->leftBadge()->isHidden());
    EXPECT_EQ(m_page->leftBadge()->countLabel().text(), "1");

    auto* replies = dynamic_cast<MyCommentMessageViewController*>(m_page->currentViewController().get());
    ASSERT_TRUE(replies);
    advance(MyCommentMessageViewController::FirstLoadDelay);
    ASSERT_TRUE(waitFor([&] { return replies->tableView().numberOfSections() > 0; }));
    advance(1);
    replies->tableView().layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<CommentMessageCell>(replies->tableView().cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->comment());
    EXPECT_EQ(row->comment()->comment(), text);
    ASSERT_TRUE(row->comment()->replyToComment());
    EXPECT_EQ(row->comment()->replyToComment()->comment(), answered->text);
    EXPECT_EQ(row->ownerInfoLabel()->text().value_or("").rfind(kit::localizedString("race_message"), 0), 0u);
    EXPECT_EQ(replyMessageRead(replyId), true) << "the stand-in marks what it sent as read";
    EXPECT_FALSE(m_page->leftBadge()->isHidden()) << "the badge stays while the list shows";

    // Read: leaving the replies clears the count and the badge.
    ASSERT_TRUE(kit::ViewQuery::tap(*m_page->toolBar()->buttons().at(1)));
    EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 0);
    EXPECT_TRUE(m_page->leftBadge()->isHidden());
    EXPECT_TRUE(dynamic_cast<MyNotificationMessageViewController*>(m_page->currentViewController().get()));
    advance(MyCommentMessageViewController::FirstLoadDelay);
    waitFor([] { return true; });

    // A new sign-in brings the stand-in's count, read too.
    signInAgain(author);
    EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 0);
}

}
