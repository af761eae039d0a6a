/*
 * Checks what a tip's row shows (pick, price, result, time, author, market picture) and how three
 * table cells lay that row out. Each tip starts as the same recorded answer with single JSON
 * values changed or removed, then passes through ResRecommendDetail into a view, so parsing and
 * display are tested together. The session held by NetworkManager is shared state that decides
 * whether a tip is the viewer's own, so it has to be set before the tip that depends on it.
 * Expected times rest on the fixed test clock and the 8-hour shift.
 */
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "service/NetworkManager.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tips/MyRecommendBuyTableViewCell.h"
#include "tips/MyRecommendTableViewCell.h"
#include "tips/RecommendDetailCellView.h"
#include "tips/RecommendDisplayRules.h"
#include "tips/RecommendTableViewCell.h"
#include "ui/ColorAdditional.h"

#include <gtest/gtest.h>

namespace {

// The test clock stands at 1'700'000'000 (2023-11-14 22:13:20 UTC); the service's times are 8 hours
// ahead of what they mean.
constexpr long long Shift = 28800;
// The row takes the 8 hours off again: 1'699'856'000 - 28800 = 1'699'827'200, which is 2023-11-12
// 22:13:20 UTC and reads "11/12".
constexpr long long TwoDaysAgo = 1'700'000'000 - 2 * 86400 + Shift;

// jingcai/list@row.json: tip 7 by 2002 北湾看球人, a handicap tip (home -0.5 at 1.95) charged 30,
// not bought, won 10, an hour ago (1'700'000'000 - 3600 + Shift); with the changes made.
std::shared_ptr<ResRecommendDetail> rowTip(const testsupport::JsonChanges& changes = {})
{
    // Paths in the changes start at the tip itself, not at the answer's root. Values are JSON
    // text: R"("0")" gives the string "0", a bare 1 gives a number, and "undefined" takes the key
    // away.
    return ResRecommendDetail::initWithDictionary(*testsupport::answerPart("jingcai/list@row", "/jingcai/0", changes));
}

class RecommendRowTest : public testsupport::ScreenTest {
protected:
    // A view as a list fills it: the phase first, then the tip; laid out at a row's size.
    std::shared_ptr<RecommendDetailCellView> fill(const std::shared_ptr<ResRecommendDetail>& detail, long phase, bool author = true)
    {
        // A new view for each call, so no case sees what an earlier one left behind; reuse has its
        // own test below.
        auto view = std::make_shared<RecommendDetailCellView>();
        view->setIsShowUserInfo(author);
        view->setRaceStatus(phase);
        view->setRecommendDetail(detail);
        // The size the grouped row gives this view on a 320-point screen: 320 less 5 on either
        // side.
        view->setFrame({ 0, 0, 310, 75 });
        view->layoutIfNeeded();
        return view;
    }
};

// Runs one tip through phases, prices and purchase states. Phase 3 is the finished match: it opens
// a charged pick and shows the result. In phases 1 and 2 a charged pick needs the bought flag or
// the viewer as its author, and a pick missing from the answer falls back to the charge text in
// any phase.
TEST_F(RecommendRowTest, PickAndResultFollowThePhaseThePriceAndWhatTheAnswerCarries)
{
    const std::string need = "竞猜：" + kit::localizedString("recommend_need_charge");
    const std::string pick = "竞猜：" + kit::localizedString("race_host") + " -0.5 (1.95)";
    struct Case {
        const char* name;
        testsupport::JsonChanges changes;
        long phase;
        std::string pickLine;
        bool resultShown;
    };
    const Case cases[] = {
        { "charged, not bought, live", {}, 2, need, false },
        { "charged, not bought, not begun", {}, 1, need, false },
        { "charged, bought", { { "/can_view_jingcai", "1" } }, 2, pick, false },
        { "charged, finished", {}, 3, pick, true },
        { "free, live", { { "/shoufei_coin", R"("0")" } }, 2, pick, false },
        { "price of text 000 is free", { { "/shoufei_coin", R"("000")" } }, 1, pick, false },
        // The service withheld the pick: never an empty or half pick, even where the rules allow.
        { "withheld, bought flag set", { { "/can_view_jingcai", "1" }, { "/yazhu", "undefined" }, { "/peilv", "undefined" }, { "/pankou", "undefined" } }, 2, need, false },
        { "withheld on a finished match", { { "/yazhu", "undefined" }, { "/peilv", "undefined" }, { "/pankou", "undefined" } }, 3, need, true },
        // One's own tip shows its pick whatever the flag says.
        { "own charged tip, live", { { "/user", R"({"user_id":"1001","username":"fan1001"})" } }, 2, pick, false },
    };
    // User 1001 is not the tip's author, 2002, so ownership plays no part until the last case
    // makes 1001 the author.
    NetworkManager::manager().setSession(makeSession("1001"));
    for (const auto& c : cases) {
        auto view = fill(rowTip(c.changes), c.phase);
        EXPECT_EQ(view->yazhuContentLabel()->text(), c.pickLine) << c.name;
        // The result follows the phase and not the pick: the withheld tip on a finished match
        // still shows it.
        EXPECT_EQ(!view->resultLabel()->isHidden(), c.resultShown) << c.name;
        EXPECT_EQ(view->pankouTypeLabel()->text(), "玩法：" + kit::localizedString("rangfen")) << c.name;
    }
}

TEST_F(RecommendRowTest, PriceLineResultColoursAndBothTimeForms)
{
    auto charged = fill(rowTip(), 3);
    const auto runs = charged->chargeTypeLabel()->attributedText().runs();
    // Stops the test here on a wrong count, since the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "收费：");
    EXPECT_EQ(runs[0].attributes.color, ColorAdditional::textBlackColor());
    EXPECT_EQ(runs[1].text, "30金币");
    EXPECT_EQ(runs[1].attributes.color, ColorAdditional::textRedColor());
    EXPECT_EQ(charged->resultLabel()->text(), kit::localizedString("recommend_result_win"));
    EXPECT_EQ(charged->resultLabel()->textColor(), ColorAdditional::textRedColor());
    // An hour before the clock is 1'699'996'400, or 21:13:20 on the same day, so the row shows the
    // hour and not the date.
    EXPECT_EQ(charged->timeLabel()->text(), "21:13");

    // A missing price reads as free, just as "0" does. The result -5 is a half loss, where the
    // recorded 10 is a win.
    auto free = fill(rowTip({ { "/shoufei_coin", "undefined" }, { "/jieguo", "-5" }, { "/add_time", std::to_string(TwoDaysAgo) } }), 3);
    const auto freeRuns = free->chargeTypeLabel()->attributedText().runs();
    ASSERT_EQ(freeRuns.size(), 2u);
    EXPECT_EQ(freeRuns[1].text, "免费");
    EXPECT_EQ(freeRuns[1].attributes.color, ColorAdditional::textGreenColor());
    EXPECT_EQ(free->resultLabel()->text(), kit::localizedString("recommend_result_losehalf"));
    EXPECT_EQ(free->resultLabel()->textColor(), ColorAdditional::textGrayColor());
    EXPECT_EQ(free->timeLabel()->text(), "11/12");

    // The value -100 gives an empty result text even in phase 3.
    auto unsettled = fill(rowTip({ { "/jieguo", "-100" } }), 3);
    EXPECT_EQ(unsettled->resultLabel()->text(), "");
}

TEST_F(RecommendRowTest, AReusedRowKeepsNothingOfItsLastTip)
{
    auto view = fill(rowTip(), 3);
    EXPECT_EQ(view->typeImageView()->image(), kit::Image::imageNamed("recommend_type_rangqiu"));
    EXPECT_EQ(view->nameLabel()->text(), "北湾看球人");
    // An unknown market clears the picture; a tip without an author names nobody (never the viewer).
    NetworkManager::manager().setSession(makeSession("1001"));
    // The same view takes a second tip, so anything setRecommendDetail left untouched would still
    // show the first tip's picture and name. With 1001 signed in, a fallback to the viewer's own
    // name would show up here.
    view->setRecommendDetail(rowTip({ { "/type", R"("handicap_of_another_kind")" }, { "/user", "undefined" } }));
    EXPECT_EQ(view->typeImageView()->image(), nullptr);
    EXPECT_EQ(view->nameLabel()->text(), "");
    EXPECT_EQ(view->photoImageView()->image(), kit::Image::imageNamed("avatar_default"));
    // The half-time corner market shares its picture with the full-time one.
    view->setRecommendDetail(rowTip({ { "/type", R"("half_corner")" } }));
    EXPECT_EQ(view->typeImageView()->image(), kit::Image::imageNamed("recommend_type_corner"));
}

TEST_F(RecommendRowTest, TheThreeRowsInTheirLayouts)
{
    // The tips tab's row: author block shown, white, a hairline at the bottom.
    RecommendTableViewCell tabRow(kit::TableViewCellStyle::Default, "r");
    tabRow.setFrame({ 0, 0, 320, 75 });
    tabRow.recommendView()->setRaceStatus(2);
    tabRow.recommendView()->setRecommendDetail(rowTip());
    tabRow.layoutIfNeeded();
    const auto& tabView = *tabRow.recommendView();
    EXPECT_FALSE(tabView.photoImageView()->isHidden());
    // The picture sits in the 245 points left beside the 75-point left block (320 - 75), ending 10
    // short of their right edge: x = 210.
    EXPECT_EQ(tabView.photoImageView()->frame(), (kit::Rect { 245 - 10 - 25, 7, 25, 25 }));
    EXPECT_EQ(tabView.leftContentView()->frame(), (kit::Rect { 0, 0, 75, 75 }));
    EXPECT_EQ(tabRow.hLineView()->frame(), (kit::Rect { 0, 74.5, 320, 0.5 }));
    EXPECT_DOUBLE_EQ(tabView.timeLabel()->frame().y(), tabView.nameLabel()->frame().maxY() + 2);

    // One's own posted tips: no author, inset by 5 on a 320-point screen, the time beside the market.
    MyRecommendTableViewCell postRow(kit::TableViewCellStyle::Default, "p");
    postRow.setFrame({ 0, 0, 320, 75 });
    postRow.recommendDetailView()->setRaceStatus(3);
    postRow.recommendDetailView()->setRecommendDetail(rowTip());
    // The last row swaps the plain white background for the one with round corners; setting the
    // flag back to false must swap them again without another layout.
    postRow.setIsLastRow(true);
    postRow.layoutIfNeeded();
    const auto& postView = *postRow.recommendDetailView();
    EXPECT_TRUE(postView.photoImageView()->isHidden());
    EXPECT_TRUE(postView.userInfoClickButton()->isHidden());
    EXPECT_EQ(postView.frame(), (kit::Rect { 5, 0, 310, 75 }));
    EXPECT_DOUBLE_EQ(postView.timeLabel()->frame().midY(), postView.pankouTypeLabel()->frame().midY());
    EXPECT_TRUE(postRow.whiteBackgroundView()->isHidden());
    EXPECT_FALSE(postRow.roundCornerBackgroundView()->isHidden());
    postRow.setIsLastRow(false);
    EXPECT_FALSE(postRow.whiteBackgroundView()->isHidden());
    EXPECT_TRUE(postRow.roundCornerBackgroundView()->isHidden());

    // The bought tips: the grouped row with the author.
    MyRecommendBuyTableViewCell boughtRow(kit::TableViewCellStyle::Default, "b");
    boughtRow.setFrame({ 0, 0, 320, 75 });
    boughtRow.recommendDetailView()->setRecommendDetail(rowTip());
    boughtRow.layoutIfNeeded();
    EXPECT_FALSE(boughtRow.recommendDetailView()->photoImageView()->isHidden());

    // The screen changes before the cell is built, and the row has no tip: its inset comes from
    // the screen's width alone.
    useScreen({ 375, 667 });
    MyRecommendTableViewCell wide(kit::TableViewCellStyle::Default, "w");
    wide.setFrame({ 0, 0, 375, 75 });
    wide.layoutIfNeeded();
    // 7.5 on either side of 360 makes 375; the inset grows from the 5 of the narrow screen.
    EXPECT_EQ(wide.recommendDetailView()->frame(), (kit::Rect { 7.5, 0, 360, 75 }));
}

// A price counts as non-zero once a digit other than 0 turns up after a sign or leading zeros, so
// "+05" and "-20" count. "yes" counts as well, while other words, blanks with zeros, an empty text
// and an absent one do not.
TEST_F(RecommendRowTest, CoinTextsReadAsTheServiceMeansThem)
{
    struct Case {
        std::optional<std::string> text;
        bool nonZero;
    };
    const Case cases[] = { { std::nullopt, false }, { "", false }, { "0", false }, { " 000", false }, { "10", true }, { "-20", true },
        { "+05", true }, { "yes", true }, { "abc", false } };
    for (const auto& c : cases)
        EXPECT_EQ(RecommendDisplayRules::isNonZeroCoin(c.text), c.nonZero) << c.text.value_or("<none>");
}

}
