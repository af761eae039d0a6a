// The notifications on scripted answers (tests/data/answers/user/notification.json: goals of the
// host, of the guest and of no named side, a match begun, a match ended, a follower, two settled
// tips and a message of a kind the app does not know; @empty: none).
#include "profile/MyNotificationMessageViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "profile/NotificationMessageCell.h"
#include "profile/NotificationMessageContent.h"
#include "service/NetworkManager.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/profile/MessagesFixture.h"
#include "tests/support/ViewQuery.h"
#include "ui/DataEmptyView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Scorer = NotificationMessageContent::Scorer;

// Expected texts are looked up by key, so the tests hold whatever wording the string table has.
std::string notificationText(const char* k)
{
    return kit::localizedString(k);
}

// A goal message on a match of host 301 and guest 302 (the guest's id left out when `guestId` is
// false), 2:1, with `data` as its extra data.
std::shared_ptr<ResNotificationMessage> goal(const nlohmann::json& data, bool guestId = true, const nlohmann::json& hostId = "301")
{
    // The guest's id is added apart, because leaving it out is a case of its own: the side of a
    // goal then has to be told from the host's id alone.
    nlohmann::json guest = { { "name", "白川" } };
    if (guestId)
        guest["id"] = "302";
    // `hostId` is taken as JSON rather than as a string, so that a test can send it as text or as
    // a number.
    nlohmann::json race = { { "id", "1001" }, { "league", { { "name", "北岚超级联赛" }, { "short_name", "北岚超" } } },
        { "host", { { "id", hostId }, { "name", "枫港" } } }, { "guest", guest }, { "race_data", { { "host_goal", 2 }, { "guest_goal", 1 } } } };
    nlohmann::json message = { { "id", "1" }, { "type", "goal" }, { "race", race } };
    // Null leaves the key out altogether, while an empty object is sent as it is; the table below
    // tries both, as "no data at all" and "no team_id".
    if (!data.is_null())
        message["data"] = data;
    return ResNotificationMessage::initWithDictionary(kit::Json(message));
}

// Shows the notifications list by itself, without the page that switches between the two lists.
class MyNotificationMessageTest : public profiletest::MessagesTest<MyNotificationMessageViewController> {
protected:
    void open()
    {
        // The values are JSON text, so strings carry their own quotes inside the raw literals
        // while the count of 6 stands bare. The name and the photo are met again in the test of
        // the settled tip, and the 6 in the test of the clearing.
        showWith(makeSession("1001", { { "/username", R"("松风观潮")" }, { "/photo", R"("http://img.kaxolin.test/avatar/1001.jpg")" }, { "/has_unread_notification", "6" } }),
            true);
    }
    // Hides the base class's template of the same name and fixes its cell type. The call inside
    // has to name the base class, as the plain name would find this method again.
    std::shared_ptr<NotificationMessageCell> row(long index) { return MessagesTest::row<NotificationMessageCell>(index); }
};

TEST(NotificationMessageContentTest, AGoalNamesTheSideItsTeamIdNamesWhateverTypeTheIdCameAs)
{
    struct Case {
        const char* name;
        std::shared_ptr<ResNotificationMessage> message;
        Scorer scorer;
        std::string text;
    };
    // The marker for the goal stands behind the name of the side that scored: before the score for
    // the host, at the very end for the guest, and nowhere when the side is unknown.
    const std::string host = "北岚超级联赛 枫港（" + notificationText("shoting") + "）2:1 白川";
    const std::string guest = "北岚超级联赛 枫港 2:1 白川（" + notificationText("shoting") + "）";
    const std::string neutral = "北岚超级联赛 枫港 2:1 白川";
    // Ids are compared by what they say, so 301 and "301" name the same host on whichever side the
    // number stands. An id that isn't the host's falls to the guest only while the guest's own id
    // is missing: 999 gives Guest then, but Unknown once the guest is known to be 302. A missing,
    // empty or boolean team_id gives Unknown, and 301.5 isn't cut down to 301.
    const Case cases[] = {
        { "host's id as text", goal({ { "team_id", "301" } }), Scorer::Host, host },
        { "host's id as a number", goal({ { "team_id", 301 } }), Scorer::Host, host },
        { "host's id sent as a number, team_id as text", goal({ { "team_id", "301" } }, true, 301), Scorer::Host, host },
        { "guest's id as text", goal({ { "team_id", "302" } }), Scorer::Guest, guest },
        { "guest's id as a number", goal({ { "team_id", 302 } }), Scorer::Guest, guest },
        { "another id, the guest's unknown", goal({ { "team_id", "999" } }, false), Scorer::Guest, guest },
        { "an id of neither side", goal({ { "team_id", "999" } }), Scorer::Unknown, neutral },
        { "no team_id", goal(nlohmann::json::object()), Scorer::Unknown, neutral },
        { "no data at all", goal(nullptr), Scorer::Unknown, neutral },
        { "an empty team_id", goal({ { "team_id", "" } }), Scorer::Unknown, neutral },
        { "a team_id of no usable type", goal({ { "team_id", true } }), Scorer::Unknown, neutral },
        { "a fractional team_id", goal({ { "team_id", 301.5 } }), Scorer::Unknown, neutral },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is followed just below, so an empty message has to stop the test here.
        ASSERT_TRUE(c.message);
        // The side is checked apart from the text, so that a failure tells whether the choice of
        // the side or the wording broke.
        EXPECT_EQ(NotificationMessageContent::scorer(*c.message), c.scorer);
        const auto content = NotificationMessageContent::make(*c.message);
        EXPECT_EQ(content.title, notificationText("race_goal"));
        EXPECT_EQ(content.text, c.text);
        // An unknown side costs only the marker: the row still leads to its match.
        EXPECT_EQ(content.target, NotificationMessageContent::Target::Race);
    }
}

TEST_F(MyNotificationMessageTest, EachKindShowsItsTextsAndItsTapOpensItsScreen)
{
    struct Case {
        std::string title;
        std::string text;
        const char* icon;
        const char* opens; // the opener's line, or none
        const char* time; // "HH:mm" today (the tests' clock), else "MM/dd"
    };
    // The cases stand in the order of the scripted answer, as one index serves both the table and
    // the list. Goals and a finished match name the league in full, while a match begun and the
    // tips use its short name; the race opener gets the full name either way. The second tip shows
    // no wording for its result, so its text ends in the space that would stand before it. The
    // message of unknown kind has fixed texts and opens nothing.
    const std::vector<Case> cases = {
        { notificationText("race_goal"), "北岚超级联赛 枫港（" + notificationText("shoting") + "）2:1 白川", "default_kx_icon", "race detail 北岚超级联赛/1001", "22:33" },
        { notificationText("race_goal"), "北岚超级联赛 鹿川 1:2 石桥（" + notificationText("shoting") + "）", "default_kx_icon", "race detail 北岚超级联赛/1002", "22:16" },
        { notificationText("race_goal"), "北岚超级联赛 青湾 1:0 云岭", "default_kx_icon", "race detail 北岚超级联赛/1003", "22:00" },
        { notificationText("race_begin"), "东原甲 - 松江 vs 北岚", "default_kx_icon", "race detail 东原甲级联赛/1004", "21:43" },
        { notificationText("race_end"), "北岚超级联赛 长汀 3:3 雾港", "default_kx_icon", "race detail 北岚超级联赛/1005", "21:26" },
        { "白川之光", notificationText("followed_you"), "avatar_default", "user profile 2006", "21:10" },
        { notificationText("recommend_result"), "北岚超 - 梅岭 vs 海门 " + notificationText("daxiao") + " " + notificationText("recommend_result_winhalf"), "default_kx_icon", "tip detail 3101", "20:53" },
        { notificationText("recommend_result"), "北岚超 - 沙洲 vs 桐城 " + notificationText("rangfen") + " ", "default_kx_icon", "tip detail 3102", "20:36" },
        { notificationText("unknown_message"), notificationText("unknown_message_tips"), "default_kx_icon", nullptr, "11/03" },
    };
    open();
    // Stops on a different number of rows, since the loop would otherwise set messages against the
    // wrong cases.
    ASSERT_EQ(rows(), static_cast<long>(cases.size()));
    EXPECT_EQ(callsTo("user/notification?page=1&per_page=30"), 1u);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.text);
        // Emptied for each row, so that the comparison after the tap sees that tap alone.
        openers->opened.clear();
        auto cell = row(static_cast<long>(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), c.title);
        EXPECT_EQ(cell->detailLabel()->text(), c.text);
        EXPECT_EQ(cell->timeLabel()->text(), c.time);
        ASSERT_TRUE(cell->photoImageView()->image());
        EXPECT_EQ(cell->photoImageView()->image()->name(), c.icon);
        ASSERT_TRUE(kit::ViewQuery::tap(*cell));
        settle();
        if (c.opens) {
            // Comparing the whole list also shows that the tap opened one screen and no second
            // one.
            EXPECT_EQ(openers->opened, std::vector<std::string> { c.opens });
        } else {
            EXPECT_TRUE(openers->opened.empty());
        }
        EXPECT_FALSE(cell->isSelected()) << "deselected at once";
    }
}

TEST_F(MyNotificationMessageTest, ASettledTipOpensWithTheSignedInUserAsItsAuthor)
{
    open();
    // Row 6, counted from 0, is the first of the two settled tips, the one whose tap opens tip
    // 3101.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(6)));
    settle();
    ASSERT_TRUE(openers->openedTip);
    const auto& owner = openers->openedTip->owner();
    ASSERT_TRUE(owner);
    // The id, the name and the photo checked here are those open() gave the session.
    EXPECT_EQ(owner->userId(), "1001");
    EXPECT_EQ(owner->userName(), "松风观潮");
    EXPECT_EQ(owner->photo(), "http://img.kaxolin.test/avatar/1001.jpg");
    EXPECT_EQ(openers->openedTip->result(), 5);
}

TEST_F(MyNotificationMessageTest, ARowIsItsTextAndFiftyFiveAndAHalfHigh)
{
    NotificationMessageCell cell;
    NotificationMessageContent content;
    content.title = notificationText("race_begin");
    content.time = "21:05";
    // 50 full-width characters at 12 pt in 265 pt: three lines of 15 pt.
    for (int i = 0; i < 50; ++i)
        content.text += "球";
    cell.setContent(content);
    // A line of 265 holds 22 characters of 12 (264), so 50 characters fall into lines of 22, 22
    // and 6, which makes 45. The 55.5 around them are the 45 above the text, 10 below it and the
    // 0.5 of the line.
    EXPECT_DOUBLE_EQ(cell.getCellHeight(), 45 + 55.5);
    EXPECT_EQ(cell.photoImageView()->frame(), kit::Rect(10, 10, 25, 25));
    EXPECT_DOUBLE_EQ(cell.titleLabel()->frame().x(), 45);
    // 310 is where the text column ends: 45 to its left and 265 of text.
    EXPECT_DOUBLE_EQ(cell.timeLabel()->frame().maxX(), 310);
    // The same centre as the picture's: 10 and half of 25.
    EXPECT_DOUBLE_EQ(cell.timeLabel()->frame().midY(), 22.5);
    EXPECT_EQ(cell.detailLabel()->frame().y(), 45);
    // The text ends at 45 + 45 = 90; the line follows 10 lower and closes the cell at 100.5, its
    // full height.
    EXPECT_EQ(cell.lineView()->frame(), kit::Rect(45, 100, 275, 0.5));
}

TEST_F(MyNotificationMessageTest, ALoadedListClearsTheNotificationCountWhenItLeaves)
{
    struct Case {
        const char* name;
        const char* answer;
        bool empty;
    };
    // An answer without messages counts as loaded too, so the count has to clear in both cases.
    for (const auto& c : { Case { "notifications", "user/notification", false }, Case { "none", "user/notification@empty", true } }) {
        SCOPED_TRACE(c.name);
        // Has to be set before open(), which loads the first page.
        transport->on("user/notification?", Answer::file(c.answer));
        open();
        EXPECT_EQ(screen->dataEmptyView()->isHidden(), !c.empty);
        if (c.empty) {
            EXPECT_TRUE(shows(notificationText("no_notification")));
        }
        auto& session = *NetworkManager::manager().session();
        // Gives the other count a value of its own, so that clearing both would show.
        session.setUnreadCommentCount(3);
        // Still 6 with the list loaded and on screen: leaving clears the count, not loading.
        EXPECT_EQ(session.unreadNotificationCount(), 6);
        screen->navigationController()->pushViewController(std::make_shared<kit::ViewController>(), false);
        settle();
        EXPECT_EQ(session.unreadNotificationCount(), 0);
        EXPECT_EQ(session.unreadCommentCount(), 3) << "the replies' count is the replies list's";
        freshCase();
    }
}

}
