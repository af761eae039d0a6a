// The replies to one's comments on scripted answers (tests/data/answers/user/notification/
// comment.json: a reply on match 1001, then replies on posts 5001 with a title, 5002 with a text
// only, 5003 with pictures only and 5004 deleted; @empty: none).
#include "profile/MyCommentMessageViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "profile/CommentMessageCell.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResRace.h"
#include "service/models/ResUserSession.h"
#include "tests/profile/MessagesFixture.h"
#include "tests/support/ViewQuery.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Answer = kit::ScriptedTransport::Answer;

std::string key(const char* k)
{
    return kit::localizedString(k);
}

// A page of `count` replies on match 1001 with ids from `first`, with the answer's "total".
Answer repliesPage(int first, int count, int total)
{
    // Ids run from `first` to first + count - 1, so (31, 15, 45) gives 31 to 45. A count of 0
    // gives an empty list, the page that ends the paging.
    nlohmann::json items = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        items.push_back({ { "id", std::to_string(i) }, { "type", "race_comment" }, { "add_time", 1700030000 },
            { "race", { { "id", "1001" }, { "host", { { "name", "枫港" } } }, { "guest", { { "name", "白川" } } } } },
            { "comment", { { "id", std::to_string(i) }, { "comment", "reply " + std::to_string(i) }, { "user", { { "user_id", "2002" }, { "username", "青柳" } } } } } });
    }
    // "page" is 1 in every answer built here; the tests tell the pages apart by the address of the
    // call.
    return Answer::json(nlohmann::json { { "result", "ok" }, { "total", total }, { "page", 1 }, { "notifications", items } }.dump());
}

// The replies list on the shared messages fixture. Its open() hides the base's open(screen), which
// showWith() still reaches because that call is looked up in the base class.
class MyCommentMessageTest : public profiletest::MessagesTest<MyCommentMessageViewController> {
protected:
    // Returns with the first page loaded, if an answer came. The default session has 4 unread
    // comments, the count the last test watches; a session passed in replaces it whole.
    void open(std::shared_ptr<ResUserSession> session = makeSession("1001", { { "/has_unread_comment", "4" } })) { showWith(std::move(session), true); }
    // Null when the row has no cell or one of another type, so callers assert it before use.
    std::shared_ptr<CommentMessageCell> row(long index) { return MessagesTest::row<CommentMessageCell>(index); }
    // Asks for the next page only while the list says it has one. After the last page it does
    // nothing, and a test that counts calls sees no new one.
    void loadMore()
    {
        screen->tableView().layoutIfNeeded();
        if (screen->canLoading())
            screen->beginLoading();
        settle();
        advance(0.5);
        settle();
    }
};

TEST_F(MyCommentMessageTest, EachReplyNamesItsMatchOrPostAndItsTapsOpenThem)
{
    struct Case {
        std::string owner;
        const char* ownerOpens; // the opener's line, or none
        const char* replyOpens; // the opener's line for the reply's editor, or none
        bool deleted; // both taps say "news_deleted"
    };
    // In the order of the answer's rows, so one index picks both the row and what is expected of
    // it. A post is named by its title, without one by its text (5002), and with neither by a time
    // and the picture label (5003). The deleted post still shows a name but opens nothing.
    const std::vector<Case> cases = {
        { key("race_message") + "北岚超 - 枫港 vs 白川", "race detail comments 北岚超级联赛/1001", "post race comment 1001 901", false },
        { key("news_message") + "周末三场焦点战前瞻", "news detail 5001", "post news comment 5001 902", false },
        { key("news_message") + "今晚的比赛太精彩了，最后十分钟连进两球！", "news detail 5002", "post news comment 5002 903", false },
        { key("news_message") + "14:13 " + key("news_message_only_picture"), "news detail 5003", "post news comment 5003 904", false },
        { key("news_message") + "旧帖", nullptr, nullptr, true },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.owner);
        open();
        ASSERT_EQ(rows(), static_cast<long>(cases.size()));
        auto cell = row(static_cast<long>(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->ownerInfoLabel()->text(), c.owner);
        // The row: the comment with its quote, the origin box 10 pt under the quote, the hairline 8
        // pt under the box.
        EXPECT_FALSE(cell->replyToContentView()->isHidden());
        EXPECT_DOUBLE_EQ(cell->ownerContentView()->frame().y(), cell->replyToContentView()->frame().maxY() + 10);
        EXPECT_DOUBLE_EQ(cell->ownerContentView()->frame().height(), 20);
        // Two thirds of what a 320 pt wide row leaves after 45 and 10: 2 * 265 / 3, about 176.7
        // pt.
        EXPECT_DOUBLE_EQ(cell->ownerContentView()->frame().width(), 2 * (320 - 45 - 10) / 3.0);
        EXPECT_DOUBLE_EQ(cell->lineView()->frame().y(), cell->ownerContentView()->frame().maxY() + 8);
        // The row ends at the hairline's lower edge. With the quote ending at 60, the box runs
        // from 70 to 90 and the hairline starts at 98.
        EXPECT_DOUBLE_EQ(cell->frame().height(), cell->lineView()->frame().maxY());

        ASSERT_TRUE(kit::ViewQuery::tap(*cell->ownerContentView()));
        settle();
        if (c.ownerOpens) {
            EXPECT_EQ(openers->opened, std::vector<std::string> { c.ownerOpens });
        } else {
            EXPECT_TRUE(openers->opened.empty());
        }
        // Checked for live rows as well, which must not show the notice.
        EXPECT_EQ(shows(key("news_deleted")), c.deleted);
        // Lets the first tap's notice go, or the check after the second tap could pass on the old
        // one.
        advance(3);

        // Cleared so that the comparison below sees only what the reply button opened.
        openers->opened.clear();
        // The row is fetched again, which also scrolls it back into view, rather than tapping the
        // cell held from before.
        ASSERT_TRUE(kit::ViewQuery::tap(*row(static_cast<long>(i))->replyButton()));
        advance(0.35);
        settle();
        // The editor of the row's match or post, answering the row's comment.
        if (c.replyOpens) {
            ASSERT_TRUE(cell->comment());
            EXPECT_EQ(openers->opened, std::vector<std::string> { c.replyOpens });
        } else {
            EXPECT_TRUE(openers->opened.empty());
        }
        EXPECT_EQ(shows(key("news_deleted")), c.deleted);
        freshCase();
    }
}

// Runs each session on row 0, a reply on a match, and row 1, a reply on a post, since both have to
// pass the same gates. A user without a mobile gets the alert and no editor, guest or not. Without
// a session the login opens and no alert shows, so the login gate comes before the mobile one.
TEST_F(MyCommentMessageTest, AReplyPassesTheLoginAndBoundMobileGatesOfTheMatchComments)
{
    struct Case {
        const char* name;
        bool loggedOutMeanwhile;
        std::shared_ptr<ResUserSession> session;
        bool alert; // the "band_phone" alert
        const char* opened; // "editor": the row's editor
    };
    const Case cases[] = {
        { "bound mobile", false, makeSession("1001"), false, "editor" },
        { "no mobile", false, makeSession("1001", { { "/mobile", "undefined" } }), true, nullptr },
        { "guest without mobile", false, makeSession("1001", { { "/mobile", "undefined" }, { "/username", R"("guest_5f1c2a")" } }), true, nullptr },
        { "logged out meanwhile", true, makeSession("1001"), false, "login" },
    };
    // Indexed by the row number, so the loop below may only use rows 0 and 1.
    const char* editors[] = { "post race comment 1001 901", "post news comment 5001 902" };
    for (long rowIndex : { 0L, 1L }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on row " + std::to_string(rowIndex));
            open(c.session);
            auto cell = row(rowIndex);
            ASSERT_TRUE(cell);
            // The session goes only after the list has loaded and the cell is in hand: the user
            // logs out with the replies still on screen.
            if (c.loggedOutMeanwhile)
                NetworkManager::manager().setSession(nullptr);
            ASSERT_TRUE(kit::ViewQuery::tap(*cell->replyButton()));
            advance(0.35);
            settle();
            // Counts the alerts, so a tap that raised two would fail as well.
            EXPECT_EQ(kit::AlertView::visibleAlertViews().size(), c.alert ? 1u : 0u);
            if (c.alert) {
                EXPECT_TRUE(shows(key("band_phone")));
            }
            if (c.opened) {
                // "editor" stands for the line of the row's own editor; another value, such as
                // "login", is compared as it is.
                const std::string line = std::string(c.opened) == "editor" ? editors[rowIndex] : c.opened;
                EXPECT_EQ(openers->opened, std::vector<std::string> { line });
            } else {
                EXPECT_TRUE(openers->opened.empty());
            }
            freshCase();
        }
    }
}

TEST_F(MyCommentMessageTest, PagesUntilAnEmptyOneAndASentMatchCommentReloads)
{
    // The total of 45 is more than the 30 rows of this page, so the list must offer another one.
    transport->on("comment?page=1&", repliesPage(1, 30, 45));
    open();
    EXPECT_EQ(rows(), 30);
    EXPECT_TRUE(screen->canLoading());
    transport->on("comment?page=2&", repliesPage(31, 15, 45));
    loadMore();
    EXPECT_EQ(rows(), 45);
    EXPECT_EQ(callsTo("comment?page=2&"), 1u);
    // All 45 rows are here, yet the list still offers a page: after the first page it is an empty
    // answer that ends the paging, not the total.
    EXPECT_TRUE(screen->canLoading());
    transport->on("comment?page=3&", repliesPage(0, 0, 45));
    loadMore();
    EXPECT_EQ(callsTo("comment?page=3&"), 1u);
    // The empty page leaves the rows already loaded in place.
    EXPECT_EQ(rows(), 45);
    EXPECT_FALSE(screen->canLoading());

    // A whole first page ends the paging at once; a sent match comment reloads from page 1.
    transport->on("comment?page=1&", repliesPage(1, 30, 30));
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceCommentsList);
    settle();
    advance(1);
    settle();
    // One call from opening the screen and one from the notification.
    EXPECT_EQ(callsTo("comment?page=1&"), 2u);
    // The reload replaces the rows: 30, not 45 + 30 = 75.
    EXPECT_EQ(rows(), 30);
    EXPECT_FALSE(screen->canLoading());
}

TEST_F(MyCommentMessageTest, AnEmptyBoxOffersTheGreyRefreshButtonAndOnlyALoadedListClearsTheCount)
{
    struct Case {
        const char* name;
        Answer answer;
        const char* emptyKey; // none: rows show
        int64_t countAfterLeaving;
    };
    const Case cases[] = {
        { "replies", Answer::file("user/notification/comment"), nullptr, 0 },
        { "empty", Answer::file("user/notification/comment@empty"), "no_comments", 0 },
        { "failed", Answer::json(R"({"result":"failure","status":500,"error":"boom"})"), "request_failed", 4 },
        { "no answer yet", Answer::silence(), nullptr, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted before open(), which already makes the first request.
        transport->on("user/notification/comment?", c.answer);
        open();
        auto& empty = *screen->dataEmptyView();
        if (c.emptyKey) {
            EXPECT_EQ(rows(), 0);
            EXPECT_FALSE(empty.isHidden());
            EXPECT_TRUE(shows(key(c.emptyKey)));
            EXPECT_FALSE(empty.refreshButton().isHidden());
            EXPECT_FALSE(empty.imageView().image());
            ASSERT_TRUE(empty.refreshButton().backgroundImageForState(kit::ControlStateNormal));
            EXPECT_EQ(empty.refreshButton().backgroundImageForState(kit::ControlStateNormal)->name(), "empty_refresh_gray_normal");
            // The refresh button asks again (once a failure's notice has gone).
            advance(3);
            // Compared as a difference, because opening the screen has already asked for page 1.
            const auto before = callsTo("user/notification/comment?page=1&");
            transport->on("user/notification/comment?", Answer::file("user/notification/comment"));
            ASSERT_TRUE(kit::ViewQuery::tap(empty.refreshButton()));
            settle();
            advance(1);
            settle();
            EXPECT_EQ(callsTo("user/notification/comment?page=1&"), before + 1);
            // The refresh brought the answer file's five replies in place of the empty box.
            EXPECT_EQ(rows(), 5);
        }
        EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), 4) << "the count stays while the list shows";
        // Covering the list with another screen is what counts as leaving it; the session's count
        // is cleared then, not when the replies arrive.
        screen->navigationController()->pushViewController(std::make_shared<kit::ViewController>(), false);
        settle();
        // The rows with an empty box have been refreshed into a loaded list by now, so leaving
        // clears their count whatever the first answer was. The other two go by the table: 0 after
        // replies, and still 4 when no answer came.
        EXPECT_EQ(NetworkManager::manager().session()->unreadCommentCount(), c.emptyKey ? 0 : c.countAfterLeaving);
        freshCase();
    }
}

}
