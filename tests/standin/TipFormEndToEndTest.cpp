// Posting tips against the whole stand-in over loopback, with the real libcurl transport: from the
// match detail's tip button through the form, a free tip and a tip with a price on a match about
// to begin land in the stand-in's tips and take the stake from the tipster's coins; a match that
// is being played takes no tip.
#include "detail/RaceDetailView.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/NotificationCenter.h"
#include "kit/net/HttpOperation.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResUserSession.h"
#include "standin/community/CommunityModule.h"
#include "standin/matches/MatchesModule.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "tests/tips/SubmitRecommendPanKouViewTestApi.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendView.h"
#include "tips/SubmitRecommendViewController.h"
#include "tips/TipsScreens.h"
#include "ui/BaseNavigationController.h"
#include "ui/RefreshStatusView.h"
#include "ui/RefreshView.h"
#include "ui/RefreshViewInterface.h"
#include "ui/ScreenOpener.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/openers/TipsOpener.h"

#include <gtest/gtest.h>

namespace {

using Market = SubmitRecommendPanKouView::Market;
using Side = SubmitRecommendPanKouView::Side;

class TipFormEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void SetUp() override
    {
        ScreenEndToEndTest::SetUp();
        ScreenOpener<TipsOpener>::install(std::make_shared<TipsScreens>());
        // The callback captures `this`, so the registration must end before the fixture does. Its
        // token is held in `m_reloads`, and releaseScreens gives it up by assigning an empty one.
        m_reloads = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationRefreshRaceRecommendList, nullptr, [this](const kit::Notification&) { ++reloads; });
    }
    void releaseScreens() override { m_reloads = {}; }

    // A tipster with a bound mobile number and enough settled tips to put a price on tips, given
    // `coins`; signed in.
    std::int64_t signInTipster(std::int64_t coins)
    {
        // The predicate both tests and edits the user it is handed: returning false passes on to
        // another user, returning true settles the choice.
        std::int64_t tipster = boundUser([&](standin::User& user) {
            const auto& tips = community().store().tips;
            auto settled = std::count_if(tips.begin(), tips.end(), [&](const auto& t) { return t.userId == user.id && t.result != -100; });
            // Only settled tips count towards the five. A user with four settled tips and three
            // open ones comes to 4 and is passed over.
            if (settled < 5)
                return false;
            // The balance is set after the check, so users who are turned down keep their own
            // coins.
            user.coins = coins;
            return true;
        });
        // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
        // returning void. The test therefore runs on with user 0 after this failure.
        EXPECT_NE(tipster, 0) << "no sample tipster may charge";
        signIn(tipster);
        return tipster;
    }
    // The first match of the window that is not begun (or being played) and has odds.
    std::int64_t matchIn(bool live)
    {
        // Only the id leaves the lambda, so no pointer into the world is used outside withWorld.
        return m_server->withWorld([&]() -> std::int64_t {
            // The time is read once, so that phase, odds and kickoff are all judged at the same
            // instant.
            const double now = m_server->clock().now();
            auto found = matches().world().matchesAround(now, [&](const standin::Match& m) {
                auto phase = m.phase(now);
                bool wanted = live ? (phase == standin::Match::Phase::FirstHalf || phase == standin::Match::Phase::SecondHalf) : phase == standin::Match::Phase::NotBegun;
                // The phase alone is not enough. A match without current odds would leave the form
                // no side to choose, and the kickoff bound drops matches whose start lies 10800
                // seconds or more back even though their phase still fits.
                return wanted && m.currentOdds(now) && m.kickoff() > now - 3 * 3600;
            });
            return found.empty() ? 0 : found.front()->id();
        });
    }
    // A match more than the late lines' lead ahead that holds back `lines` until then.
    std::int64_t matchHolding(standin::FullTimeLines lines)
    {
        return m_server->withWorld([&]() -> std::int64_t {
            const double now = m_server->clock().now();
            auto found = matches().world().matchesAround(now, [&](const standin::Match& m) {
                // The extra 3600 seconds keep the match an hour clear of the moment its held-back
                // lines come out, so they do not appear while the test is running.
                return m.kickoff() - now > standin::Match::lateLinesLead + 3600 && m.currentOdds(now) && m.earlyFullTimeLines() == lines;
            });
            return found.empty() ? 0 : found.front()->id();
        });
    }
    // Returns copies, so callers can look at them after withWorld has returned. Settled tips are
    // left out. The order is the store's, and the tests take `back()` as the tip just posted,
    // which relies on new tips being added at the end.
    std::vector<standin::CommunityStore::Tip> tipsOf(std::int64_t user)
    {
        return m_server->withWorld([&] {
            std::vector<standin::CommunityStore::Tip> out;
            for (const auto& tip : community().store().tips) {
                if (tip.userId == user && tip.result == -100)
                    out.push_back(tip);
            }
            return out;
        });
    }
    // Lets the reload a session renewal started reach its end and the spinner stop.
    void settleDetail()
    {
        // A missing operation counts as ended, so this also passes when no reload is under way.
        EXPECT_TRUE(waitFor([&] {
            const auto& load = m_detail->operation();
            return !load || load->isFinished() || load->isCancelled();
        }));
        waitFor([] { return true; });
        advance(2);
        runPending();
        EXPECT_EQ(m_detail->raceDetailView().contentView()->refreshView().status(), RefreshStatusView::Idle);
    }
    // Time is moved on by 0.35 before the top controller is read, to let the push finish. The
    // result is null when some other screen is on top, so callers assert on it before use.
    SubmitRecommendViewController* tapTipButton()
    {
        auto& button = *m_detail->raceDetailView().summaryView()->recommendButton();
        EXPECT_FALSE(button.isHidden());
        kit::ViewQuery::tap(button);
        advance(0.35);
        runPending();
        return dynamic_cast<SubmitRecommendViewController*>(m_navigation->topViewController());
    }
    // Goes through first responder, insertion and end of editing instead of assigning the text, so
    // the form sees the same steps as when a user types.
    static void type(kit::TextField& field, const std::string& text)
    {
        field.becomeFirstResponder();
        field.insertText(text);
        field.endEditing(true);
    }
    // The right bar item must carry a custom view and that view must be a kit::Button, since the
    // static_cast checks neither.
    static kit::Button& fabu(SubmitRecommendViewController& form) { return static_cast<kit::Button&>(*form.navigationItem().rightBarButtonItem()->customView()); }

    kit::ObserverToken m_reloads;
    // Counts from SetUp on and is not reset between posts, so a test with several posts compares
    // with a running total.
    int reloads = 0;
};

// Two posts from one detail screen. The balance goes from 1000 to 980 after the stake of 20, then
// to 950 after the stake of 30.
TEST_F(TipFormEndToEndTest, AFreeAndAPricedTipFromTheTipButtonReachTheStandin)
{
    const std::int64_t tipster = signInTipster(1000);
    const std::int64_t raceId = matchIn(false);
    ASSERT_NE(raceId, 0);
    // The sample tipster may already have open tips, so later checks compare with this count and
    // not with zero.
    const size_t before = tipsOf(tipster).size();
    openDetail(std::to_string(raceId));

    // A free tip on the full-time handicap's home side.
    auto* form = tapTipButton();
    ASSERT_TRUE(form) << "the tip button opened the form";
    auto& chooser = form->submitRecommendView().panKouView();
    EXPECT_EQ(chooser.type(), "rangfen");
    ASSERT_TRUE(kit::ViewQuery::tap(chooser.sideButton(Side::Left)));
    const auto odds = chooser.spData();
    type(chooser.inputPriceView().textField(), "20");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu(*form)));
    ASSERT_TRUE(waitFor([&] { return reloads == 1; }));
    // The balance arrives separately from the reload notification, so it needs a wait of its own.
    ASSERT_TRUE(waitFor([&] { return NetworkManager::manager().session()->coin() == 980; })) << "the renewed session brings the balance";
    auto tips = tipsOf(tipster);
    ASSERT_EQ(tips.size(), before + 1);
    EXPECT_EQ(tips.back().raceId, raceId);
    EXPECT_EQ(tips.back().type, "rangfen");
    EXPECT_EQ(tips.back().yazhu, "gt");
    EXPECT_EQ(tips.back().peilv, odds);
    EXPECT_EQ(tips.back().stake, 20);
    EXPECT_EQ(tips.back().price, 0);
    EXPECT_EQ(standintest::coinsOf(*m_server, tipster), 980);
    // Two seconds for the form to start going back, then 0.35 for the transition, the same time
    // tapTipButton allows for the push.
    advance(2);
    advance(0.35);
    runPending();
    EXPECT_EQ(m_navigation->topViewController(), m_detail.get()) << "the form went back";

    // A 1X2 tip on the draw with a price, the service allowing the price.
    form = tapTipButton();
    ASSERT_TRUE(form);
    auto& second = form->submitRecommendView();
    // The market is changed before the side is picked, because the form starts on the handicap and
    // the draw belongs to this market.
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(second.panKouView()).marketButton(Market::WinLose)));
    ASSERT_TRUE(kit::ViewQuery::tap(second.panKouView().sideButton(Side::Middle)));
    type(second.panKouView().inputPriceView().textField(), "30");
    auto rows = kit::ViewQuery::findViewsOfClass<SettingSwitchTableViewCell>(second.chargeView());
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(kit::ViewQuery::tap(rows.front()->switchButton()));
    // The switch does not take effect at once: the service is asked first, and the form stays free
    // until the answer allows a price.
    ASSERT_TRUE(waitFor([&] { return !second.chargeView().isFree(); })) << "the stand-in lets the tipster charge";
    // The price row appears only with charging on. Laying out here gives it its cell before
    // `inputCell()` is asked for.
    form->view()->layoutIfNeeded();
    ASSERT_TRUE(second.chargeView().inputCell());
    type(second.chargeView().inputCell()->inputPriceView().textField(), "15");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu(*form)));
    // The first post left the count at 1. A post that is sent back does not raise it, and this
    // wait would run out.
    ASSERT_TRUE(waitFor([&] { return reloads == 2; })) << "posted, not sent back as moved odds";
    tips = tipsOf(tipster);
    ASSERT_EQ(tips.size(), before + 2);
    EXPECT_EQ(tips.back().type, "win_lose");
    EXPECT_EQ(tips.back().yazhu, "eq");
    EXPECT_EQ(tips.back().stake, 30);
    EXPECT_EQ(tips.back().price, 15);
    // Only the stake is taken: 980 - 30 = 950. The price of 15 does not touch the tipster's
    // balance on posting.
    EXPECT_EQ(standintest::coinsOf(*m_server, tipster), 950);
    EXPECT_TRUE(waitFor([&] { return NetworkManager::manager().session()->coin() == 950; })) << "the renewed session brings the balance";
    // The renewed session makes the detail reload, so that load is brought to its end before the
    // test finishes.
    settleDetail();
}

// The head offers no tip button once a match has begun; a form still open on it gets the
// service's refusal, keeps its contents and takes nothing.
TEST_F(TipFormEndToEndTest, AMatchBeingPlayedTakesNoTip)
{
    const std::int64_t tipster = signInTipster(500);
    const std::int64_t raceId = matchIn(true);
    ASSERT_NE(raceId, 0);
    openDetail(std::to_string(raceId));
    EXPECT_TRUE(m_detail->raceDetailView().summaryView()->recommendButton()->isHidden());
    const size_t before = tipsOf(tipster).size();

    // With the button hidden, the form is opened directly, which gives the same situation as a
    // form opened before kickoff and still on screen.
    TipsScreens().openSubmitRecommend(*m_navigation, m_detail->raceDetailData());
    advance(0.35);
    runPending();
    auto* form = dynamic_cast<SubmitRecommendViewController*>(m_navigation->topViewController());
    ASSERT_TRUE(form);
    auto& chooser = form->submitRecommendView().panKouView();
    ASSERT_TRUE(kit::ViewQuery::tap(chooser.sideButton(Side::Right)));
    type(chooser.inputPriceView().textField(), "50");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu(*form)));
    // A refusal brings no reload to wait for, so the end of the request is seen by the button
    // being enabled again. This relies on the tap having disabled it.
    ASSERT_TRUE(waitFor([&] { return fabu(*form).isEnabled(); }));
    EXPECT_TRUE(kit::ViewQuery::findViewWithText(*window, "比赛已开始，不能再发竞猜"));
    EXPECT_EQ(chooser.stakeText(), "50");
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(tipsOf(tipster).size(), before);
    EXPECT_EQ(standintest::coinsOf(*m_server, tipster), 500);
}

// Matches a day ahead whose full-time lines are not out yet: the form starts on what there is,
// and the stand-in takes a tip on it.
TEST_F(TipFormEndToEndTest, MatchesWithoutSomeLinesStartOnWhatThereIs)
{
    const std::int64_t tipster = signInTipster(500);
    // `market` is the one the form should select by itself for such a match, and `type` is the
    // name under which the chooser and the stored tip report it.
    struct Case {
        const char* name;
        standin::FullTimeLines lines;
        Market market;
        const char* type;
    };
    const std::vector<Case> cases {
        { "corners only", standin::FullTimeLines::CornersOnly, Market::Corner, "corner" },
        { "no line", standin::FullTimeLines::None, Market::WinLose, "win_lose" },
    };
    // The expected balance carries over from case to case: 500, then 490, then 480.
    std::int64_t coins = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t raceId = matchHolding(c.lines);
        ASSERT_NE(raceId, 0) << "the sample world has such a match";
        openDetail(std::to_string(raceId));
        auto* form = tapTipButton();
        ASSERT_TRUE(form);
        auto& chooser = form->submitRecommendView().panKouView();
        EXPECT_TRUE(SubmitRecommendPanKouViewTestApi(chooser).marketButton(c.market).isSelected());
        EXPECT_EQ(chooser.type(), c.type);
        // The handicap shows no side to choose.
        ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(chooser).marketButton(Market::Rang)));
        EXPECT_FALSE(chooser.sideButton(Side::Left).isUserInteractionEnabled());
        // Looking at the handicap moved the chooser away, so the case's own market is selected
        // again before a side is tapped.
        ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(chooser).marketButton(c.market)));
        ASSERT_TRUE(kit::ViewQuery::tap(chooser.sideButton(Side::Left)));
        type(chooser.inputPriceView().textField(), "10");
        // Read anew for each case, since `reloads` keeps counting: the first post takes it from 0
        // to 1, the second from 1 to 2.
        const int before = reloads;
        ASSERT_TRUE(kit::ViewQuery::tap(fabu(*form)));
        ASSERT_TRUE(waitFor([&] { return reloads == before + 1; }));
        coins -= 10;
        EXPECT_EQ(tipsOf(tipster).back().type, c.type);
        EXPECT_EQ(standintest::coinsOf(*m_server, tipster), coins);
    }
}

}
