/*
 * Pins down the layout, reuse and taps of one comment row. A row is filled with setComment() and
 * then measured with getCellHeight(), and the tests read its frames after both calls. comment()
 * makes the row's data from one entry of a scripted answer, and Host records the cells that report
 * a tap. The layout and reuse tests work on a bare cell, while the tap test puts the cell on a
 * screen in the window and switches the shared session between its taps.
 */
#include "community/RaceCommentTableViewCell.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/NetworkManager.h"
#include "service/models/ResComment.h"
#include "service/models/ResRaceComment.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/LargeClickZoneButton.h"

#include <gtest/gtest.h>

namespace {

// The tests' clock stands at 2023-11-14 22:13:20 UTC (answers send their times 8 hours ahead).
// race/comment@cell.json, by 7 fan at 20:05 today unless said: "Hi"; ""; "Hi" replying to a deleted
// comment of 9 Z, to 8 A's "B", to 8 A's reply of twenty characters; 1 "first" (no photo) replying
// to 8 A's "B"; 3 "second" by 9 with a long name on November 12.
std::shared_ptr<ResComment> comment(int index, const testsupport::JsonChanges& changes = {})
{
    return ResRaceComment::initWithDictionary(*testsupport::answerPart("race/comment@cell", "/comments/" + std::to_string(index), changes));
}

// The pointers serve to compare identity and do not own the cells, so a test has to keep its cell
// alive while it reads them.
class Host : public RaceCommentTableViewCellDelegate {
public:
    void raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell& cell) override { replies.push_back(&cell); }
    void raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell& cell) override { users.push_back(&cell); }
    std::vector<RaceCommentTableViewCell*> replies;
    std::vector<RaceCommentTableViewCell*> users;
};

class RaceCommentTableViewCellTest : public testsupport::ScreenTest {
protected:
    void TearDown() override
    {
        // The manager is shared between tests; without this the login made in the tap test would
        // carry over into the next one.
        NetworkManager::manager().setSession(nullptr);
        ScreenTest::TearDown();
    }
};

// Name 11 pt (13.75 high), time 8 pt (10 high) centred on the avatar's middle (22.5): the name at
// 10.125, the time at 24.875, the text 8 below the time (42.875), 13-pt lines 16.25 high; the quote's
// label is inset 10 in its box and wraps within 320 - 75 = 245.
TEST_F(RaceCommentTableViewCellTest, TheQuoteBoxAndTheMeasuredHeight)
{
    struct Case {
        const char* name;
        int comment;
        const char* quote; // none: the box is hidden
        bool quoteIsPlainGrey;
        double boxHeight;
        double height;
    };
    // The table below keeps a pointer into this string, so it has to be declared first and outlive
    // the table.
    const std::string deletedText = kit::localizedString("post_comments_deleted");
    // A plain comment ends at 42.875 + 16.25 + 8 + 0.5 = 67.625, the last 0.5 being the line.
    // Empty text adds no line height but keeps both gaps, giving 51.375. A quote box is 10 + 16.25
    // + 10 = 36.25 high with one line and 52.5 with two, and brings a gap of 8 above it.
    const Case cases[] = {
        { "plain comment", 0, nullptr, false, 0, 42.875 + 16.25 + 8.5 },
        { "empty text", 1, nullptr, false, 0, 34.875 + 16 + 0.5 },
        { "reply to a deleted comment", 2, deletedText.c_str(), true, 36.25, 42.875 + 16.25 + 8 + 36.25 + 8.5 },
        { "reply to a user", 3, "@A：B", false, 36.25, 42.875 + 16.25 + 8 + 36.25 + 8.5 },
        { "long reply wraps", 4, "@A：二十个字的回答二十个字的回答二十个字的回答二十", false, 52.5, 42.875 + 16.25 + 8 + 52.5 + 8.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceCommentTableViewCell cell;
        cell.setComment(comment(c.comment));
        EXPECT_DOUBLE_EQ(cell.getCellHeight(), c.height);
        EXPECT_DOUBLE_EQ(cell.lineView()->frame().maxY(), c.height);
        EXPECT_EQ(cell.lineView()->frame(), (kit::Rect { 45, c.height - 0.5, 320 - 45, 0.5 }));
        // The width is three letters of 5.5 for "fan", and the time's 20 is five characters of 4.
        EXPECT_EQ(cell.nameLabel()->frame(), (kit::Rect { 45, 10.125, 16.5, 13.75 }));
        EXPECT_EQ(cell.timeLabel()->frame(), (kit::Rect { 45, 24.875, 20, 10 }));
        // The tap area starts at x 10 and ends where the name does: 10 + 51.5 = 45 + 16.5 = 61.5.
        // It covers avatar and name in one.
        EXPECT_EQ(cell.userInfoClickButton()->frame(), (kit::Rect { 10, 10, 51.5, 25 }));
        EXPECT_EQ(cell.replyToContentView()->isHidden(), c.quote == nullptr);
        if (!c.quote)
            continue;
        const auto& label = *cell.replyToCommentLabel();
        // The deleted notice is set as plain text, yet attributedText() still gives its
        // characters, so this check serves both kinds of quote.
        EXPECT_EQ(label.attributedText().string(), c.quote);
        // The box starts 8 below the text, at 67.125, and its width of 265 leaves 10 free at the
        // right edge of 320.
        EXPECT_EQ(cell.replyToContentView()->frame(), (kit::Rect { 45, 42.875 + 16.25 + 8, 265, c.boxHeight }));
        EXPECT_EQ(label.frame().origin, (kit::Point { 10, 10 }));
        EXPECT_LE(label.frame().width(), 245);
        if (c.quoteIsPlainGrey) {
            EXPECT_FALSE(label.hasAttributedText());
            EXPECT_EQ(label.textColor(), ColorAdditional::textGrayColor());
        } else {
            const auto attributed = label.attributedText();
            const auto& runs = attributed.runs();
            // An assertion, because the lines below index both runs and must not go on with fewer.
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_EQ(runs[0].text, "@A：");
            EXPECT_EQ(runs[0].attributes.color, ColorAdditional::textBlueColor());
            EXPECT_EQ(runs[1].attributes.color, ColorAdditional::textBlackColor());
        }
    }
}

TEST_F(RaceCommentTableViewCellTest, AReusedRowTakesEverythingFromItsNewComment)
{
    RaceCommentTableViewCell cell;
    // The first comment fills the quote box, the time of day and the default avatar, so that the
    // second has something to replace in the same cell.
    cell.setComment(comment(5));
    EXPECT_EQ(cell.timeLabel()->text(), "20:05");
    ASSERT_TRUE(cell.photoImageView()->image());
    EXPECT_EQ(cell.photoImageView()->image()->name(), "avatar_default");
    EXPECT_FALSE(cell.replyToContentView()->isHidden());

    cell.setComment(comment(6));
    EXPECT_EQ(cell.nameLabel()->text(), "a very long user name indeed");
    // A comment from an earlier day shows its date in place of the time.
    EXPECT_EQ(cell.timeLabel()->text(), "11/12");
    EXPECT_EQ(cell.commentLabel()->text(), "second");
    EXPECT_TRUE(cell.replyToContentView()->isHidden());
    // The result is dropped: the call is made for the layout, which has to follow the new texts
    // before the frames below are read.
    cell.getCellHeight();
    // A long name is not cut, and its tap area grows with it.
    EXPECT_DOUBLE_EQ(cell.nameLabel()->frame().width(), 28 * 5.5);
    EXPECT_DOUBLE_EQ(cell.userInfoClickButton()->frame().maxX(), cell.nameLabel()->frame().maxX());
    EXPECT_EQ(callsTo("default.jpg"), 0u);
}

TEST_F(RaceCommentTableViewCellTest, TheReplyIconNeedsALoginTheAvatarDoesNot)
{
    auto screen = std::make_shared<kit::ViewController>();
    show(screen);
    auto cell = std::make_shared<RaceCommentTableViewCell>();
    auto host = std::make_shared<Host>();
    cell->setDelegate(host);
    cell->setComment(comment(0, { { "/id", R"("1")" } }));
    cell->setFrame({ 0, 64, 320, cell->getCellHeight() });
    screen->view()->addSubview(cell);
    screen->view()->layoutIfNeeded();

    ASSERT_TRUE(kit::ViewQuery::tap(*cell->replyButton()));
    // Without a session the tap leads to the login and must not reach the delegate as well.
    EXPECT_EQ(openers->count("login"), 1u);
    EXPECT_TRUE(host->replies.empty());
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->userInfoClickButton()));
    EXPECT_EQ(host->users.size(), 1u);

    NetworkManager::manager().setSession(makeSession("1001"));
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->replyButton()));
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0], cell.get());
    // Still 1 from the first tap: once logged in, the reply goes straight to the delegate.
    EXPECT_EQ(openers->count("login"), 1u);
    window->setRootViewController(nullptr);
}

}
