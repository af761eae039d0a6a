// The messages page against the whole stand-in over loopback, with the real libcurl transport:
// another user's reply to one's match comment reaches the replies box with the unread badge, shows
// with its match, and once read the badge clears, here and in the stand-in.
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "profile/CommentMessageCell.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyMessgeViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResComment.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqPostRaceComment.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/ScreensEndToEndFixture.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BadgeView.h"
#include "ui/BaseNavigationController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class MessagesEndToEndTest : public standintest::ScreensEndToEndTest {
protected:
    void TearDown() override
    {
        if (window)
            window->setRootViewController(nullptr);
        m_page.reset();
        ScreensEndToEndTest::TearDown();
    }

    // A match comment of a registered user with a mobile number, and another such user.
    struct Pair {
        std::int64_t author = 0;
        std::int64_t replier = 0;
        standin::CommunityStore::Comment comment;
    };
    Pair findPair()
    {
        return m_server->withWorld([&] {
            Pair pair;
            auto usable = [&](std::int64_t id) {
                const auto* user = m_server->users().find(id);
                return user && !user->guest && !user->mobile.empty();
            };
            for (const auto& comment : community().store().comments) {
                if (comment.onRace && !comment.deleted && comment.addTime <= Start && usable(comment.userId)) {
                    pair.author = comment.userId;
                    pair.comment = comment;
                    break;
                }
            }
            for (const auto* user : m_server->users().all()) {
                if (user->id != pair.author && usable(user->id)) {
                    pair.replier = user->id;
                    break;
                }
            }
            return pair;
        });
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
    const auto pair = findPair();
    ASSERT_NE(pair.author, 0);
    ASSERT_NE(pair.replier, 0);
    // The author's box holds nothing unread before the reply.
    m_server->withWorld([&] {
        for (auto& message : community().store().messages) {
            if (message.userId == pair.author)
                message.read = true;
        }
    });

    signIn(pair.replier);
    const std::string text = "Fair point, but their keeper saved everything tonight";
    auto reply = std::make_shared<ReqPostRaceComment>();
    reply->setComment(text);
    reply->setRaceId(std::to_string(pair.comment.ownerId));
    reply->setReplyToId(std::to_string(pair.comment.id));
    bool sent = false;
    reply->request([&](auto&&...) { sent = true; }, [](auto&&...) {});
    ASSERT_TRUE(waitFor([&] { return sent; }));
    const auto replyId = m_server->withWorld([&] { return community().store().comments.back().id; });
    EXPECT_EQ(replyMessageRead(replyId), false);

    signIn(pair.author);
    EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 1);
    m_page = std::make_shared<MyMessgeViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(m_page));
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
    EXPECT_EQ(row->comment()->replyToComment()->comment(), pair.comment.text);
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
    signIn(pair.author);
    EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 0);
}

}
