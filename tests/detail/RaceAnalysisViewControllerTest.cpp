// The analysis tab of the match detail on scripted answers (tests/data/answers/race/view*.json:
// @analysis open with every block, @analysisnotbegun open with few markets, @nohistory without
// enough past matches; the plain record is closed to the user; race/buy*.json the purchase).
#include "detail/RaceAnalysisViewController.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/TableView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;
using Tab = RaceDetailViewController::Tab;

// Parses the whole answer, not a part of it, into a new object on each call, so the steps of a
// test never share a record.
std::shared_ptr<ResRaceDetailData> record(std::string_view name)
{
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart(name, ""));
}

class RaceAnalysisViewControllerTest : public testsupport::ScreenTest {
protected:
    // The controllers are released and taken off the window before settle() runs, and the base
    // class tears down last, while the window it provides is still needed here. The purchase test
    // repeats the same release between its cases.
    void TearDown() override
    {
        tab.reset();
        detail.reset();
        window->setRootViewController(nullptr);
        settle();
        ScreenTest::TearDown();
    }

    // The tab on its own, given a record.
    void showTab(std::shared_ptr<ResRaceDetailData> data)
    {
        tab = std::make_shared<RaceAnalysisViewController>();
        tab->setRaceDetailData(std::move(data));
        show(tab);
        runPending();
    }

    // The detail of 1001 on its analysis tab.
    void openDetail()
    {
        detail = std::make_shared<RaceDetailViewController>();
        detail->setTitle("北岚超");
        detail->setRaceId("1001");
        show(detail);
        advance(RaceDetailViewController::FirstLoadDelay);
        settle();
        advance(RaceDetailViewController::ShowContentDelay);
        runPending();
        auto& bar = *detail->raceDetailView().toolbar();
        kit::ViewQuery::tap(*bar.buttons()[static_cast<size_t>(Tab::Analysis)]);
        runPending();
        tab = std::dynamic_pointer_cast<RaceAnalysisViewController>(detail->childViewControllers().back());
        ASSERT_TRUE(tab);
    }

    enum class State {
        Analysis,
        MissingHistory,
        Locked,
    };
    // What the tab shows: its one row, the missing-history placeholder or the locked one.
    std::optional<State> state()
    {
        auto& table = tab->tableView();
        table.layoutIfNeeded();
        bool row = table.numberOfSections() == 1 && !tab->analysisView().isHidden();
        bool missing = shows(kit::localizedString("race_no_analysis"));
        auto locked = kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window);
        if (row + missing + !locked.empty() != 1)
            return std::nullopt;
        return row ? State::Analysis : (missing ? State::MissingHistory : State::Locked);
    }
    // Null means either that there is no locked placeholder or that its button is hidden. The
    // pointer belongs to that placeholder, so fetch it again after a new record has been set.
    kit::Button* buyButton()
    {
        auto locked = kit::ViewQuery::findViewsOfClass<AnalysisEmptyView>(*window);
        if (locked.empty() || locked.front()->buyRaceButton().isHidden())
            return nullptr;
        return &locked.front()->buyRaceButton();
    }

    std::shared_ptr<RaceAnalysisViewController> tab;
    std::shared_ptr<RaceDetailViewController> detail;
};

TEST_F(RaceAnalysisViewControllerTest, ThePlaceholderFollowsEveryRecord)
{
    NetworkManager::manager().setSession(makeSession());
    struct Step {
        const char* answer;
        State state;
    };
    // The first record decides nothing for good: each later one shows what it allows.
    const std::vector<std::vector<Step>> orders {
        { { "race/view", State::Locked }, { "race/view@analysis", State::Analysis }, { "race/view@nohistory", State::MissingHistory },
            { "race/view", State::Locked } },
        { { "race/view@analysis", State::Analysis }, { "race/view", State::Locked }, { "race/view@analysis", State::Analysis } },
        { { "race/view@nohistory", State::MissingHistory }, { "race/view@analysisnotbegun", State::Analysis } },
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front().answer);
        // Each order starts on a new tab. Its first record is given twice, once before the view
        // loads and once as the first step, so setting the same record again must not change what
        // is shown.
        showTab(record(order.front().answer));
        for (const auto& step : order) {
            SCOPED_TRACE(step.answer);
            tab->setRaceDetailData(record(step.answer));
            runPending();
            EXPECT_EQ(state(), step.state);
        }
    }
}

TEST_F(RaceAnalysisViewControllerTest, TheOneRowIsTheWholeAnalysisFromTheFirstRecord)
{
    useScreen({ 375, 667 });
    showTab(record("race/view@analysis"));
    auto& table = tab->tableView();
    auto& analysis = tab->analysisView();
    // Worked out before the row was laid out: basic block with the attack figures, every odds
    // market, and the forecast with its in-play panel.
    const double height = analysis.getViewHeight();
    // The attack figures bring the basic block to 345 and all odds markets take 435 + 20 = 455,
    // with gaps of 5 between the blocks. The forecast's height depends on its wrapped text and is
    // therefore asked for, not written out.
    EXPECT_EQ(height, 345 + 5 + 455 + 5 + analysis.dataView().getViewHeight());
    EXPECT_GT(analysis.dataView().getContentViewHeight(), 2 * 84 + 5);
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).height(), height);
    auto cells = table.visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    // The cell has to hold the controller's own analysis view, not a second one; otherwise later
    // records would update a view that is not on screen.
    EXPECT_EQ(analysis.superview(), cells.front()->contentView());
    EXPECT_TRUE(shows("12%")) << "the host's late-winner rate";
    EXPECT_TRUE(shows("58%")) << "the host's over rate";
    EXPECT_TRUE(shows("1.95↑")) << "the win-draw-lose home odds rose";
    EXPECT_TRUE(shows("2.50(±0.50)")) << "the in-play goals";
    EXPECT_TRUE(shows("1 : 0")) << "the score at half time and now";
    EXPECT_TRUE(shows("40'(" + kit::localizedString("race_analysis_live") + ")"));

    // A record without the odds and the in-play forecast shrinks the row.
    tab->setRaceDetailData(record("race/view@analysisnotbegun"));
    runPending();
    EXPECT_TRUE(analysis.dataView().liveAnalysisView().isHidden());
    EXPECT_TRUE(analysis.basicView().historyAttackDataView().isHidden());
    // One market with its half-time and full-time tables is left, plus the gap and the
    // win-draw-lose table: 120 + 5 + 60 = 185. The row height is compared again because the table
    // must ask for it anew after the record changes.
    EXPECT_EQ(analysis.panView().getContentViewHeight(), 2 * 60 + 60 + 5);
    EXPECT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).height(), analysis.getViewHeight());
    EXPECT_TRUE(shows(kit::localizedString("empty")));
}

TEST_F(RaceAnalysisViewControllerTest, AMatchWithoutHistoryShowsItsPlaceholder)
{
    showTab(record("race/view@nohistory"));
    EXPECT_EQ(state(), State::MissingHistory);
    // No section at all, so the note stands in place of the row and not on top of an empty one.
    EXPECT_EQ(tab->tableView().numberOfSections(), 0);
    auto* note = dynamic_cast<kit::Label*>(kit::ViewQuery::findViewWithText(*window, kit::localizedString("race_no_analysis")));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->textColor(), kit::Color::colorWithHexRGB("B1B4B7"));
    EXPECT_FALSE(buyButton());
}

TEST_F(RaceAnalysisViewControllerTest, TheBuyButtonShowsOnlyWithASession)
{
    showTab(record("race/view"));
    EXPECT_EQ(state(), State::Locked);
    EXPECT_FALSE(buyButton()) << "logged out: an empty placeholder";
    NetworkManager::manager().setSession(makeSession());
    // The record is set again after the login, and the button is expected from that refresh. What
    // a session change does by itself is not checked here.
    tab->setRaceDetailData(record("race/view"));
    runPending();
    auto* button = buyButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, (kit::Size { 130, 35 }));
    EXPECT_EQ(button->titleForState(kit::ControlStateNormal), kit::localizedString("race_analysis_buy_race"));
}

TEST_F(RaceAnalysisViewControllerTest, ATapWithoutASessionOpensTheLoginAndSendsNothing)
{
    showTab(record("race/view"));
    // The handler is called directly because the button is hidden without a session. It has to
    // check the session itself, open the login and return before any purchase request is made.
    tab->didBuyRaceButtonClick(nullptr);
    runPending();
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "login" }));
    EXPECT_EQ(callsTo("race/buy"), 0u);
}

TEST_F(RaceAnalysisViewControllerTest, PurchaseOutcomes)
{
    struct Case {
        const char* name;
        Answer answer;
        int64_t coins;
        bool reloads;
        std::optional<std::string> message;
    };
    // The coins are the session's balance afterwards, starting from 100. Opening depends on
    // can_view, as true or 1, and not on "result":"ok". The balance is taken over only from a
    // purchase that opened and only as a number: "75" as text leaves 100, and so does a coin of 0
    // in a refused answer. A failed request shows the text localized from its error code.
    const Case cases[] = {
        { "opened", Answer::file("race/buy"), 90, true, std::nullopt },
        { "opened, flag true", Answer::json(R"({"result":"ok","can_view":true,"coin":75})"), 75, true, std::nullopt },
        { "opened, balance as text", Answer::json(R"({"result":"ok","can_view":true,"coin":"75"})"), 100, true, std::nullopt },
        { "opened, no balance", Answer::json(R"({"result":"ok","can_view":1})"), 100, true, std::nullopt },
        { "not opened", Answer::file("race/buy@refused"), 100, false, kit::localizedString("buy_failed") },
        { "not opened, a balance anyway", Answer::json(R"({"result":"ok","can_view":false,"coin":0})"), 100, false, kit::localizedString("buy_failed") },
        { "no flag", Answer::json(R"({"result":"ok","coin":0})"), 100, false, kit::localizedString("buy_failed") },
        { "too few coins", Answer::json(R"({"result":"failure","status":999,"error":"JINGCAI_NOT_ENOUGH_COIN"})"), 100, false,
            kit::localizedString("JINGCAI_NOT_ENOUGH_COIN") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session per case puts the balance back to 100, since an earlier purchase may have
        // changed it.
        NetworkManager::manager().setSession(makeSession("1001", { { "/coin", "100" } }));
        transport->on("race/view", Answer::file("race/view"));
        transport->on("race/buy", c.answer);
        openDetail();
        auto* button = buyButton();
        ASSERT_TRUE(button);
        // The transport's counts run on through all the cases, so the state before the tap is
        // noted and only the difference is judged.
        size_t loads = callsTo("race/view");
        size_t purchases = callsTo("race/buy?race_id=1001");
        int posted = 0;
        auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshRaceDetail, nullptr, [&](const kit::Notification&) { ++posted; });
        kit::ViewQuery::tap(*button);
        // Checked before settle(), so the request must leave with the tap itself and exactly once.
        EXPECT_EQ(callsTo("race/buy?race_id=1001"), purchases + 1);
        settle();
        runPending();
        EXPECT_EQ(NetworkManager::manager().session()->coin(), c.coins);
        // An opened purchase posts the refresh once and leads to one more load of the record; a
        // refused one does neither, so the locked page stays as it is.
        EXPECT_EQ(posted, c.reloads ? 1 : 0);
        EXPECT_EQ(callsTo("race/view"), loads + (c.reloads ? 1 : 0));
        if (c.message) {
            EXPECT_TRUE(shows(*c.message));
        }
        advance(2.5);
        runPending();
        tab.reset();
        detail.reset();
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(RaceAnalysisViewControllerTest, ABoughtAnalysisShowsAfterTheDetailReloads)
{
    NetworkManager::manager().setSession(makeSession("1001", { { "/coin", "100" } }));
    // Two answers are queued for the same request: the first load gets the closed record and the
    // reload after the purchase gets the open one.
    transport->on("race/view", Answer::file("race/view"));
    transport->on("race/view", Answer::file("race/view@analysis"));
    openDetail();
    EXPECT_EQ(state(), State::Locked);
    kit::ViewQuery::tap(*buyButton());
    settle();
    // The reloaded content also waits for ShowContentDelay, so the state is read only after that
    // time has passed.
    advance(RaceDetailViewController::ShowContentDelay);
    runPending();
    EXPECT_EQ(NetworkManager::manager().session()->coin(), 90);
    EXPECT_TRUE(detail->raceDetailData()->canReviewAnalysis());
    EXPECT_EQ(state(), State::Analysis);
    // The log holds other entries as well, so the entry for the analysis page is searched for
    // anywhere in it and not at a fixed place.
    auto log = kit::AnalyticsReporter::shared().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "begin " + kit::localizedString("race_detail_analysis")), log.end());
}

}
