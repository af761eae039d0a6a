/*
 * Drives the view in which a user picks a half, a market, a side and a stake for a tip, and checks
 * what it would send: type, line, side code and odds. The fixture puts one chooser in the window
 * and records the finish notices it posts; load() then feeds it a match built from recorded odds.
 * Tests act through taps, the tool bar and typed text, and read the outcome back from the public
 * getters, the button titles and the footer. The test API class reaches the market buttons and the
 * static rules for titles and returns.
 */
#include "tips/SubmitRecommendPanKouView.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/tips/SubmitRecommendPanKouViewTestApi.h"
#include "tips/InputPriceView.h"
#include "ui/SelectToolBar.h"

#include <gtest/gtest.h>

namespace {

using Market = SubmitRecommendPanKouView::Market;
using Side = SubmitRecommendPanKouView::Side;

// race/view@odds.json: match 1001 枫港-白川 with every line and odds before kick-off; with the
// changes made.
std::shared_ptr<ResRaceDetailData> oddsMatch(const testsupport::JsonChanges& changes)
{
    // The empty path takes the whole answer, so changes here name their keys from the root, as in
    // "/race/race_start/host_sp".
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart("race/view@odds", "", changes));
}

// The change that removes one of the opening odds' keys.
testsupport::JsonChange without(const char* key)
{
    return { std::string("/race/race_start/") + key, "undefined" };
}

class SubmitRecommendPanKouViewTest : public testsupport::ScreenTest {
protected:
    // The chooser is passed as the notice's sender, so posts from other objects are not recorded.
    // The notice carries a plain bool; any other type would make any_cast throw.
    void SetUp() override
    {
        ScreenTest::SetUp();
        chooser = std::make_shared<SubmitRecommendPanKouView>();
        window->addSubview(chooser);
        finished = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationIsYaZhuFinish, chooser.get(), [this](const kit::Notification& n) {
            posted.push_back(std::any_cast<bool>(n.userInfo));
        });
    }
    // Goes in the reverse order of SetUp: the observer first, since its callback writes to this
    // fixture, then the view, and the base class last because the chooser still sits in its
    // window.
    void TearDown() override
    {
        finished = {};
        chooser->removeFromSuperview();
        chooser.reset();
        ScreenTest::TearDown();
    }
    // The height is asked for after the data is set, and the layout runs last so that buttons
    // stand where a tap can find them. A test may call this again on the same chooser, which then
    // has to drop what the earlier match left.
    void load(const testsupport::JsonChanges& changes = {})
    {
        chooser->setRaceDetailData(oddsMatch(changes));
        chooser->setFrame({ 0, 0, 320, chooser->getViewHeight() });
        chooser->layoutIfNeeded();
    }
    std::string title(Side side) { return chooser->sideButton(side).titleForState(kit::ControlStateNormal).value_or(""); }
    bool choosable(Side side) { return chooser->sideButton(side).isUserInteractionEnabled(); }
    // Returns the first selected market in the listed order. With none selected it records a
    // failure and returns Rang, so the test runs on but cannot pass.
    Market selectedMarket()
    {
        for (Market m : { Market::Rang, Market::Daxiao, Market::Corner, Market::WinLose }) {
            if (SubmitRecommendPanKouViewTestApi(*chooser).marketButton(m).isSelected())
                return m;
        }
        ADD_FAILURE() << "no market selected";
        return Market::Rang;
    }
    // Goes through the field's editing calls as a user's typing would, ending with the end of
    // editing. The text is inserted, not set, so a caller clears the field first if it wants
    // exactly this stake.
    void typeStake(const std::string& text)
    {
        auto& field = chooser->inputPriceView().textField();
        field.becomeFirstResponder();
        field.insertText(text);
        field.endEditing(true);
    }

    std::shared_ptr<SubmitRecommendPanKouView> chooser;
    kit::ObserverToken finished;
    // Notices in the order they came; the tests read the last one as the current state.
    std::vector<bool> posted;
};

// Index 1 of the tool bar is full time and index 0 half time, which puts "half_" before the
// market's type. 1X2 exists for full time only: in half time its button stays visible but takes no
// touches, and the middle side appears for that market alone.
TEST_F(SubmitRecommendPanKouViewTest, FullTimeHandicapFirstThenHalfTimeLeavesOneXTwoUntouchable)
{
    load();
    EXPECT_EQ(chooser->toolBar().selectedIndex(), 1u);
    EXPECT_EQ(selectedMarket(), Market::Rang);
    EXPECT_EQ(chooser->type(), "rangfen");
    EXPECT_EQ(chooser->pankouData(), "-0.5");
    EXPECT_EQ(title(Side::Left), "主 -0.5 (1.95)");
    EXPECT_EQ(title(Side::Right), "客 +0.5 (0.93)");
    EXPECT_TRUE(chooser->sideButton(Side::Middle).isHidden());
    EXPECT_FALSE(chooser->yazhu());

    chooser->toolBar().setSelectedIndex(0);
    EXPECT_EQ(chooser->type(), "half_rangfen");
    EXPECT_EQ(title(Side::Right), "客 +0.25 (2.02)");
    EXPECT_FALSE(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose).isUserInteractionEnabled());
    EXPECT_FALSE(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose).isHidden());
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::Daxiao)));
    EXPECT_EQ(chooser->type(), "half_daxiao");
    EXPECT_EQ(title(Side::Left), "大 1 (0.85)");

    chooser->toolBar().setSelectedIndex(1);
    EXPECT_TRUE(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose).isUserInteractionEnabled());
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose)));
    EXPECT_EQ(chooser->type(), "win_lose");
    EXPECT_FALSE(chooser->sideButton(Side::Middle).isHidden());
    EXPECT_EQ(title(Side::Left), "主胜 (2.10)");
    EXPECT_EQ(title(Side::Middle), "平 (3.20)");
    EXPECT_EQ(title(Side::Right), "客胜 (3.40)");
}

// The handicap is preferred; with handicap and totals lines gone the corners are chosen, and with
// no line at all 1X2. Without any odds record the choice stays on the handicap, with "-" for a
// title and nothing to choose.
TEST_F(SubmitRecommendPanKouViewTest, PreselectionFollowsTheLinesTheRecordHas)
{
    struct Case {
        const char* name;
        testsupport::JsonChanges odds;
        Market market;
        std::string left;
        bool sidesChoosable;
    };
    // Each list below extends the one before it, so every case lacks what its predecessor lacked
    // and one key more.
    const testsupport::JsonChanges cornersOnly = { without("rangfen_handicap"), without("daxiao_handicap") };
    testsupport::JsonChanges noLines = cornersOnly;
    noLines.push_back(without("corner_handicap"));
    testsupport::JsonChanges noLinesNoOdds = noLines;
    noLinesNoOdds.push_back(without("host_sp"));
    const std::vector<Case> cases {
        { "every line", {}, Market::Rang, "主 -0.5 (1.95)", true },
        { "corners only", cornersOnly, Market::Corner, "高 9.5 (0.88)", true },
        { "no line: 1X2", noLines, Market::WinLose, "主胜 (2.10)", true },
        { "no line, no home odds", noLinesNoOdds, Market::WinLose, "-", false },
        { "no odds record", { { "/race/race_start", "undefined" } }, Market::Rang, "-", false },
    };
    // One chooser serves all the cases. A side tapped in the third case must be gone after the
    // fourth load, or the last check of that case would still find a side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.odds);
        EXPECT_EQ(selectedMarket(), c.market);
        EXPECT_EQ(title(Side::Left), c.left);
        EXPECT_EQ(choosable(Side::Left), c.sidesChoosable);
        // Missing home odds close both outer sides of 1X2, not just the left one.
        EXPECT_EQ(choosable(Side::Right), c.sidesChoosable);
        // A tap on a side that is not offered chooses nothing.
        kit::ViewQuery::tap(chooser->sideButton(Side::Left));
        EXPECT_EQ(chooser->yazhu().has_value(), c.sidesChoosable);
    }
}

// The guest's line is the home line seen from the other side: "-0.5" turns into "+0.5" and back. A
// line without a sign, "0" or "0.5", comes back unchanged.
TEST_F(SubmitRecommendPanKouViewTest, HandicapSignsSwapOnTheGuestSide)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "-0.5", "+0.5" }, { "+0.25", "-0.25" }, { "0", "0" }, { "-0.5/+1", "-0.5/-1" }, { "0.5", "0.5" }
    };
    for (const auto& [line, swapped] : cases)
        EXPECT_EQ(SubmitRecommendPanKouViewTestApi::swappedLine(line), swapped) << line;
}

// Left, right and middle send "gt", "lt" and "eq". The odds are read back out of the button's
// title, so a change in the title's format changes what is sent. Choosing one side releases the
// other, and changing the market releases both.
TEST_F(SubmitRecommendPanKouViewTest, SidesSendTheirCodesAndOddsFromTheTitle)
{
    load();
    ASSERT_TRUE(kit::ViewQuery::tap(chooser->sideButton(Side::Left)));
    EXPECT_EQ(chooser->yazhu(), "gt");
    EXPECT_EQ(chooser->spData(), "1.95");
    ASSERT_TRUE(kit::ViewQuery::tap(chooser->sideButton(Side::Right)));
    EXPECT_EQ(chooser->yazhu(), "lt");
    EXPECT_EQ(chooser->spData(), "0.93");
    EXPECT_FALSE(chooser->sideButton(Side::Left).isSelected());
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose)));
    EXPECT_FALSE(chooser->yazhu());
    ASSERT_TRUE(kit::ViewQuery::tap(chooser->sideButton(Side::Middle)));
    EXPECT_EQ(chooser->yazhu(), "eq");
    EXPECT_EQ(chooser->spData(), "3.20");

    // The last opening bracket counts, so "(a)" is passed over. A missing closing bracket is
    // tolerated, and a title without brackets gives no odds.
    EXPECT_EQ(SubmitRecommendPanKouViewTestApi::oddsFromTitle("主 (a) -0.5 (1.95)"), "1.95");
    EXPECT_EQ(SubmitRecommendPanKouViewTestApi::oddsFromTitle("主胜 (2.10"), "2.10");
    EXPECT_FALSE(SubmitRecommendPanKouViewTestApi::oddsFromTitle("-"));
}

// 1X2 has no line: the line of the market chosen before must not go with it.
TEST_F(SubmitRecommendPanKouViewTest, OneXTwoSendsNoLineAndMissingOddsCannotBeChosen)
{
    // Each removed key closes one side only: the guest's in the handicap market and the tie in
    // 1X2. Their neighbours stay open.
    load({ without("tie_sp"), without("rangfen_guest_sp") });
    EXPECT_EQ(chooser->pankouData(), "-0.5");
    EXPECT_EQ(title(Side::Right), "客 +0.5 (-)");
    EXPECT_TRUE(choosable(Side::Left));
    EXPECT_FALSE(choosable(Side::Right));
    kit::ViewQuery::tap(chooser->sideButton(Side::Right));
    EXPECT_FALSE(chooser->spData());

    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::WinLose)));
    EXPECT_EQ(chooser->type(), "win_lose");
    EXPECT_FALSE(chooser->pankouData());
    EXPECT_EQ(title(Side::Middle), "平 (-)");
    EXPECT_FALSE(choosable(Side::Middle));
    kit::ViewQuery::tap(chooser->sideButton(Side::Middle));
    EXPECT_FALSE(chooser->yazhu());
    EXPECT_FALSE(chooser->spData());
    ASSERT_TRUE(kit::ViewQuery::tap(chooser->sideButton(Side::Right)));
    EXPECT_EQ(chooser->spData(), "3.40");
}

TEST_F(SubmitRecommendPanKouViewTest, ReturnLineRoundsUpInSinglePrecision)
{
    NetworkManager::manager().setSession(makeSession("1001", { { "/coin", "250" } }));
    struct Case {
        Side side;
        const char* stake;
        const char* shown;
        bool finished;
    };
    load({ { "/race/race_start/rangfen_host_sp", R"("0.9")" } });
    EXPECT_EQ(chooser->footerTitleLabel().text(), "当前金币：250　预计返还：0金币");
    // A stake of 9 is below what the chooser accepts, so it shows 0 and reports unfinished,
    // although 9 × 0.9 = 8.1 would round up to 9.
    const std::vector<Case> cases {
        { Side::Right, "100", "当前金币：250　预计返还：93金币", true }, // 100 × 0.93
        { Side::Left, "10", "当前金币：250　预计返还：9金币", true }, // 10 × 0.9
        { Side::Left, "9", "当前金币：250　预计返还：0金币", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stake);
        chooser->inputPriceView().textField().setText("");
        ASSERT_TRUE(kit::ViewQuery::tap(chooser->sideButton(c.side)));
        // Cleared after the tap, so that the notice read below comes from typing the stake.
        posted.clear();
        typeStake(c.stake);
        EXPECT_EQ(chooser->footerTitleLabel().text(), c.shown);
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back(), c.finished);
    }
    EXPECT_EQ(SubmitRecommendPanKouViewTestApi::returnCoins(10, 1.95f), 20);
    EXPECT_EQ(SubmitRecommendPanKouViewTestApi::returnCoins(100, 0.93f), 93);

    // Another market clears the side: the return goes back to 0, the stake stays.
    chooser->inputPriceView().textField().setText("");
    typeStake("100");
    // The left side is still chosen from the last case, so the stake of 100 completes the tip; the
    // unfinished notice checked below comes from this tap.
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(*chooser).marketButton(Market::Daxiao)));
    EXPECT_EQ(chooser->stakeText(), "100");
    EXPECT_EQ(chooser->footerTitleLabel().text(), "当前金币：250　预计返还：0金币");
    EXPECT_FALSE(posted.back());
}

}
