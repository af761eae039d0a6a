// Commenting against the whole stand-in over loopback, with the real libcurl transport: from a
// match's comments tab through the match comment editor, a comment and a reply land in the
// stand-in and the list reloads with them; from the news comment editor a comment lands on a post
// and the post's comment list is told to reload; from a post's detail a comment and a reply land
// on the post and its list reloads with them, and a long discussion pages.
#include "community/EmptyCommentCell.h"
#include "community/NewsCommentsViewController.h"
#include "community/NewsDetailView.h"
#include "community/NewsDetailViewController.h"
#include "community/PostCommentsView.h"
#include "community/PostNewsCommentViewController.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentTableViewCell.h"
#include "community/RaceCommentsContentViewController.h"
#include "community/RaceCommentsViewController.h"
#include "kit/base/Json.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResUserSession.h"
#include "standin/community/CommunityModule.h"
#include "tests/community/NewsDetailViewControllerTestApi.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class CommentsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        // Both names go into one record, so a test that compares the whole of posted also proves
        // that the other list got no notice.
        for (const char* name : { NotificationRefreshRaceCommentsList, NotificationRefreshNewsCommentsList })
            m_tokens.push_back(kit::NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [this](const kit::Notification& n) { posted.push_back(n.name); }));
    }
    void releaseScreens() override
    {
        // The observers call back into this fixture, so they go before the screens are released.
        m_tokens.clear();
        m_tab.reset();
        m_newsDetail.reset();
    }

    // A sample user with a bound mobile number, signed in.
    void signInCommenter()
    {
        std::int64_t commenter = boundUser();
        // A result of 0 stands for no such user in the sample data.
        ASSERT_NE(commenter, 0);
        signIn(commenter);
    }
    // The first match or post (`onRace`) that holds a reply among its comments.
    std::int64_t ownerWithAReply(bool onRace)
    {
        // Gives 0 when nothing fits, which the tests check before they go on.
        return m_server->withWorld([&]() -> std::int64_t {
            const auto& store = community().store();
            for (const auto& comment : store.comments) {
                // Comments dated after Start are passed over. For a match the onRace test comes
                // first and skips the post lookup, because ownerId is then a match id and not a
                // post's.
                if (comment.onRace == onRace && comment.replyTo && comment.addTime <= Start && (onRace || !store.post(comment.ownerId)->deleted))
                    return comment.ownerId;
            }
            return 0;
        });
    }
    size_t commentsOn(bool onRace, std::int64_t owner)
    {
        // Counts straight from the world, without looking at deletion or date, as the independent
        // figure that the table's rows are compared with.
        return m_server->withWorld([&] {
            const auto& comments = community().store().comments;
            return static_cast<size_t>(std::count_if(comments.begin(), comments.end(), [&](const auto& c) { return c.onRace == onRace && c.ownerId == owner; }));
        });
    }
    // A post's detail as a feed opens it, once its first page of comments has come.
    void openDetail(std::int64_t postId)
    {
        m_newsDetail = std::make_shared<NewsDetailViewController>();
        // The news object carries only an id and a comment count; the comments themselves are
        // fetched by the screen.
        m_newsDetail->setNews(ResNews::initWithDictionary(kit::Json(nlohmann::json { { "id", std::to_string(postId) }, { "comment_cnt", commentsOn(false, postId) } })));
        m_navigation = std::make_shared<BaseNavigationController>(m_newsDetail);
        window->setRootViewController(m_navigation);
        runPending();
        // The list holds back its first request for this long, so the clock has to move before
        // there is an answer to wait for.
        advance(NewsCommentsViewController::FirstLoadDelay);
        // Works for a post without comments as well, since its placeholder also takes up one row.
        ASSERT_TRUE(waitFor([&] { return newsRows() > 0; }));
    }
    NewsCommentsViewController& newsList() { return *m_newsDetail->newsCommentsViewController(); }
    // Before the first load the table has no section, and asking section 0 for its rows would be
    // out of range, hence the 0.
    long newsRows() { return newsList().tableView().numberOfSections() ? newsList().tableView().numberOfRowsInSection(0) : 0; }
    std::shared_ptr<RaceCommentTableViewCell> newsRow(long index)
    {
        // The header may push the row out of view, so it is scrolled to the top and laid out
        // before its cell is asked for.
        newsList().tableView().scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        newsList().tableView().layoutIfNeeded();
        // Null if the row holds another kind of cell, such as the placeholder for an empty list.
        return std::dynamic_pointer_cast<RaceCommentTableViewCell>(newsList().tableView().cellForRowAtIndexPath({ 0, index }));
    }
    RaceCommentsViewController& list() { return *m_tab->raceCommentsViewController(); }
    long rows() { return list().tableView().numberOfSections() ? list().tableView().numberOfRowsInSection(0) : 0; }
    std::shared_ptr<RaceCommentTableViewCell> row(long index)
    {
        // Only goes back to the top, which is enough for the first rows that the tests read.
        list().tableView().setContentOffset({ 0, 0 });
        list().tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RaceCommentTableViewCell>(list().tableView().cellForRowAtIndexPath({ 0, index }));
    }
    // Types into the editor on top and sends; true once the server took it and the editor closed.
    bool writeAndSend(const std::string& text)
    {
        // Lets the editor finish sliding in, so that it is the top screen and can take the input.
        advance(0.35);
        runPending();
        auto* editor = dynamic_cast<BasePostCommentViewController*>(m_navigation->topViewController());
        // Reported with EXPECT and an explicit return, as the fatal gtest assertions cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(editor);
        if (!editor)
            return false;
        auto& input = editor->textViewInputView()->textView();
        input.becomeFirstResponder();
        input.insertText(text);
        // Noted before the tap, so that a notice from an earlier comment is not mistaken for this
        // one.
        const size_t before = posted.size();
        auto& send = static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView());
        EXPECT_TRUE(kit::ViewQuery::tap(send));
        if (!waitFor([&] { return posted.size() > before; }))
            return false;
        // The notice hides after 2 seconds, then the editor slides away.
        advance(3);
        advance(0.35);
        runPending();
        // Only the addresses are compared: the editor may already be destroyed here and must not
        // be dereferenced.
        return m_navigation->topViewController() != editor;
    }

    std::shared_ptr<RaceCommentsContentViewController> m_tab;
    std::shared_ptr<NewsDetailViewController> m_newsDetail;
    std::vector<kit::ObserverToken> m_tokens;
    // Notification names in the order they came, one entry for each.
    std::vector<std::string> posted;
};

TEST_F(CommentsEndToEndTest, TheSampleMatchCommentsHoldRepliesDeletedQuotesAndLongTexts)
{
    // The other tests lean on this variety in the sample data; if it went missing, this test would
    // name the cause.
    m_server->withWorld([&] {
        const auto& store = community().store();
        size_t replies = 0, deletedQuotes = 0, long_ = 0;
        for (const auto& comment : store.comments) {
            if (!comment.onRace)
                continue;
            if (comment.replyTo) {
                ++replies;
                if (store.comment(comment.replyTo)->deleted)
                    ++deletedQuotes;
            }
            // size() counts bytes, not characters: 34 Chinese characters of three UTF-8 bytes each
            // make 102 and are enough.
            if (comment.text.size() > 100)
                ++long_;
        }
        EXPECT_GT(replies, 0u);
        EXPECT_GT(deletedQuotes, 0u);
        EXPECT_GT(long_, 0u);
    });
}

TEST_F(CommentsEndToEndTest, ACommentAndAReplyOnAMatchReloadItsList)
{
    signInCommenter();
    const auto raceId = ownerWithAReply(true);
    ASSERT_NE(raceId, 0);
    m_tab = std::make_shared<RaceCommentsContentViewController>();
    // The id is all the tab is given of the match; its list comes from the server.
    m_tab->setRaceDetailData(ResRaceDetailData::initWithDictionary(kit::Json(nlohmann::json { { "race", { { "id", std::to_string(raceId) } } } })));
    m_navigation = std::make_shared<BaseNavigationController>(m_tab);
    window->setRootViewController(m_navigation);
    ASSERT_TRUE(waitFor([&] { return rows() > 0; }));
    const long before = rows();
    // A page holds 30 comments: 12 in the world show as 12 rows, 45 as 30.
    EXPECT_EQ(static_cast<size_t>(before), std::min<size_t>(commentsOn(true, raceId), 30));

    // The bar under the list is not a text field itself; tapping it opens the editor.
    ASSERT_TRUE(kit::ViewQuery::tap(*m_tab->postCommentsView()->contentView()));
    ASSERT_TRUE(writeAndSend("Home side to win, comment from the stand"));
    ASSERT_TRUE(waitFor([&] { return rows() == before + 1; }));
    EXPECT_EQ(row(0)->comment()->comment(), "Home side to win, comment from the stand");
    EXPECT_FALSE(row(0)->comment()->replyToComment());

    // Row 1 is the comment that was on top before the new one. Its id is kept now, because the
    // reply will push it down to row 2.
    const auto answeredId = row(1)->comment()->id();
    ASSERT_TRUE(kit::ViewQuery::tap(*row(1)->replyButton()));
    ASSERT_TRUE(writeAndSend("A reply from the stand"));
    ASSERT_TRUE(waitFor([&] { return rows() == before + 2; }));
    auto reply = row(0)->comment();
    EXPECT_EQ(reply->comment(), "A reply from the stand");
    ASSERT_TRUE(reply->replyToComment());
    // Proves that the reply went to the tapped comment and not merely to the match.
    EXPECT_EQ(reply->replyToComment()->id(), answeredId);
    EXPECT_FALSE(row(0)->replyToContentView()->isHidden());
    EXPECT_EQ(commentsOn(true, raceId), static_cast<size_t>(before) + 2);
    // Exactly one notice for each comment sent, and none for the news list.
    EXPECT_EQ(posted, (std::vector<std::string> { NotificationRefreshRaceCommentsList, NotificationRefreshRaceCommentsList }));
}

TEST_F(CommentsEndToEndTest, TheNewsCommentEditorCommentsOnAPost)
{
    signInCommenter();
    const auto postId = ownerWithAReply(false);
    ASSERT_NE(postId, 0);
    const size_t before = commentsOn(false, postId);
    // A plain screen underneath, so that the editor has somewhere to return to when it closes.
    auto below = std::make_shared<BaseHudViewController>();
    m_navigation = std::make_shared<BaseNavigationController>(below);
    window->setRootViewController(m_navigation);
    auto editor = std::make_shared<PostNewsCommentViewController>();
    editor->setNews(ResNews::initWithDictionary(kit::Json(nlohmann::json { { "id", std::to_string(postId) } })));
    m_navigation->pushViewController(editor, true);
    // Leaves the navigation controller as the owner, so that this test does not keep the editor
    // alive after it closes.
    editor.reset();
    ASSERT_TRUE(writeAndSend("Great analysis, from the stand"));
    EXPECT_EQ(posted, std::vector<std::string> { NotificationRefreshNewsCommentsList });
    EXPECT_EQ(commentsOn(false, postId), before + 1);
    EXPECT_EQ(m_navigation->topViewController(), below.get());
}

TEST_F(CommentsEndToEndTest, ACommentAndAReplyFromAPostsDetailReloadItsList)
{
    signInCommenter();
    const auto postId = ownerWithAReply(false);
    ASSERT_NE(postId, 0);
    const size_t before = commentsOn(false, postId);
    // Below one page, the rows shown and the comments in the world are the same number, which the
    // next checks rely on.
    ASSERT_LT(before, 30u);
    openDetail(postId);
    EXPECT_EQ(static_cast<size_t>(newsRows()), before);
    // The post itself is the header of the table, so its comments start at row 0.
    ASSERT_TRUE(newsList().tableHeaderView());

    // The comment bar sits inside the detail view, which is reached through the test's access
    // class.
    ASSERT_TRUE(kit::ViewQuery::tap(*NewsDetailViewControllerTestApi(*m_newsDetail).detailView().postCommentsView()->contentView()));
    ASSERT_TRUE(writeAndSend("Lovely pictures, comment from the stand"));
    ASSERT_TRUE(waitFor([&] { return static_cast<size_t>(newsRows()) == before + 1; }));
    EXPECT_EQ(newsRow(0)->comment()->comment(), "Lovely pictures, comment from the stand");

    const auto answeredId = newsRow(1)->comment()->id();
    ASSERT_TRUE(kit::ViewQuery::tap(*newsRow(1)->replyButton()));
    ASSERT_TRUE(writeAndSend("A reply on the post from the stand"));
    ASSERT_TRUE(waitFor([&] { return static_cast<size_t>(newsRows()) == before + 2; }));
    auto reply = newsRow(0)->comment();
    EXPECT_EQ(reply->comment(), "A reply on the post from the stand");
    ASSERT_TRUE(reply->replyToComment());
    EXPECT_EQ(reply->replyToComment()->id(), answeredId);
    EXPECT_EQ(commentsOn(false, postId), before + 2);
    EXPECT_EQ(posted, (std::vector<std::string> { NotificationRefreshNewsCommentsList, NotificationRefreshNewsCommentsList }));
    // Closing the editor must lead back to the same detail screen, not past it.
    EXPECT_EQ(m_navigation->topViewController(), m_newsDetail.get());
}

TEST_F(CommentsEndToEndTest, APostsLongDiscussionPagesInItsDetail)
{
    // The sample post whose comments run over a page, and one without comments.
    std::int64_t longPost = 0, quietPost = 0;
    m_server->withWorld([&] {
        const auto& store = community().store();
        for (const auto& post : store.news) {
            // Deleted posts and those dated after Start are no use here, since the test has to
            // open what it picks.
            if (post.deleted || post.addTime > Start)
                continue;
            const auto count = std::count_if(store.comments.begin(), store.comments.end(), [&](const auto& c) { return !c.onRace && c.ownerId == post.id; });
            // The last long post wins, while the first quiet one is kept; either will do.
            if (count > 30)
                longPost = post.id;
            if (count == 0 && !quietPost)
                quietPost = post.id;
        }
    });
    ASSERT_NE(longPost, 0);
    ASSERT_NE(quietPost, 0);
    const size_t total = commentsOn(false, longPost);

    openDetail(longPost);
    EXPECT_EQ(newsRows(), 30);
    // A full first page leaves loading on, as more may follow.
    EXPECT_TRUE(newsList().canLoading());
    // With 45 comments, for example, this second page brings the remaining 15 and the table shows
    // 45 rows.
    newsList().beginLoading();
    ASSERT_TRUE(waitFor([&] { return static_cast<size_t>(newsRows()) == total; }));
    advance(1);
    EXPECT_TRUE(newsList().canLoading()) << "the page brought comments";
    // The end is found by asking once more: a page that brings nothing turns loading off and
    // leaves the rows as they were.
    newsList().beginLoading();
    ASSERT_TRUE(waitFor([&] { return !newsList().canLoading(); }));
    EXPECT_EQ(static_cast<size_t>(newsRows()), total);

    // The first screens are let go before the helper builds new ones for the second post.
    m_navigation.reset();
    m_newsDetail.reset();
    openDetail(quietPost);
    // The single row is the placeholder and not a comment, which the cast below confirms.
    EXPECT_EQ(newsRows(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyCommentCell>(newsList().tableView().cellForRowAtIndexPath({ 0, 0 })));
    EXPECT_FALSE(newsList().canLoading());
}

}
