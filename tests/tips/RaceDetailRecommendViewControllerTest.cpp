/*
 * Tests the tab that lists the tips on one match: loading and paging, what a tap on a row leads
 * to, buying a tip, and what happens when the user logs out or leaves. The scripted transport
 * supplies the answers, and most checks read its count of calls, the rows or the visible alert.
 * Most tests open the tab by itself; the one on its link to the match detail puts it inside a
 * FakeDetail that counts the scroll callbacks it receives. Answers and the session have to be set
 * before opening, as that starts the load.
 */
#include "tips/RaceDetailRecommendViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/tips/RecommendBuyFlowTestApi.h"
#include "tips/RecommendBuyFlow.h"
#include "tips/RecommendDetailCellView.h"
#include "tips/RecommendDetailViewController.h"
#include "tips/RecommendTableViewCell.h"
#include "ui/BaseHudViewController.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// jingcai/list.json, the tips on match 1001 (live): 3001 free by 2002; 3002 charged 30 by 2005, not
// bought and its pick withheld; 3003 charged 20, bought; 3004 free by 1001; 3005 free without an
// author. "total" 5. jingcai/buy.json: the purchase of 3002; @not_enough: "JINGCAI_NOT_ENOUGH_COIN".

// Match 1001 枫港-白川 of 北岚超 (race/view.json) at 1'699'995'600 (service time), live or in the
// phase its status text says.
std::shared_ptr<ResRaceDetailData> matchWithStatus(const char* status)
{
    // The value is inserted as JSON text, so a status in words needs quotes of its own: 全 becomes
    // "全", while "live" turns into the bare number 40.
    std::string value = std::string(status) == "live" ? "40" : "\"" + std::string(status) + "\"";
    return ResRaceDetailData::initWithDictionary(
        *testsupport::answerPart("race/view", "", { { "/race/status", value }, { "/race/ss", "undefined" }, { "/race/race_time", std::to_string(1'699'995'600 + 28'800) } }));
}

// A page of `count` free tips with ids from `first`, with the answer's "total".
Answer tipsPage(int first, int count, int total)
{
    // tipsPage(31, 1, 31) gives a single tip with id 31. With a count of 0 the page has no tips
    // but still states the total, which ends the paging.
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    for (int i = first; i < first + count; ++i)
        changes.push_back({ "/jingcai/-", R"({"id":")" + std::to_string(i) + R"(","type":"rangfen","yazhu":"gt","peilv":"1.9","shoufei_coin":"0","jieguo":-100})" });
    return testsupport::answerWith("jingcai/list@empty", changes);
}

// The match detail as the tab sees it: a screen that records the scroll callbacks it is handed.
// Made by `make()`, it is not destroyed when its last owner lets it go but only marked gone (and
// destroyed with the fixture), so a call that would reach a detail already gone is seen, not
// undefined.
class FakeDetail : public BaseHudViewController, public RaceDetailTabHost {
public:
    // The deleter runs when the last shared owner lets go. It sets the mark and moves the object
    // into `gone`, whose unique_ptr destroys it later. It keeps a reference to that vector, so the
    // vector must outlive every pointer made here.
    static std::shared_ptr<FakeDetail> make(std::vector<std::unique_ptr<FakeDetail>>& gone)
    {
        return std::shared_ptr<FakeDetail>(new FakeDetail, [&gone](FakeDetail* detail) {
            detail->m_gone = true;
            gone.emplace_back(detail);
        });
    }
    void scrollViewWillBeginDragging(kit::ScrollView&) override { heard(); }
    void scrollViewDidScroll(kit::ScrollView&) override { heard(); }
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override { heard(); }

    // The two counters split the callbacks by whether the detail still had an owner when they
    // came.
    size_t callsWhileAlive = 0;
    size_t callsWhenGone = 0;

private:
    // Private, so that a detail can't be made without the deleter that marks it.
    FakeDetail() = default;
    // The condition picks the counter itself, and the increment then applies to that one.
    void heard() { ++(m_gone ? callsWhenGone : callsWhileAlive); }
    bool m_gone = false;
};

class RaceTipsTest : public testsupport::ScreenTest {
protected:
    // The vector is emptied last, because a detail released during the base class's teardown still
    // lands in it through its deleter.
    void TearDown() override
    {
        ScreenTest::TearDown();
        goneDetails.clear();
    }
    // Signs in as 1001 unless the test has put another session into `session`; with signedIn false
    // it sets none. The match is handed over before the screen is shown, since the tab's request
    // names it. The base class's open is hidden by this one and needs its full name.
    void open(const char* status = "live", bool signedIn = true)
    {
        if (signedIn)
            NetworkManager::manager().setSession(session ? session : makeSession("1001"));
        tab = std::make_shared<RaceDetailRecommendViewController>();
        tab->setRaceDetailData(matchWithStatus(status));
        ScreenTest::open(tab);
        settle();
    }
    // The list's load-more footer, as a user who scrolled to the end asks for more.
    void pullAtTheBottom(kit::TableView& table)
    {
        table.layoutIfNeeded();
        // The furthest offset is the content height less the table's own: 3000 in a table of 500
        // gives 2500. Content shorter than the table would give a negative value, so it is held at
        // 0.
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        // Asks for more only if the tab offers it, so a pull on a finished list sends nothing.
        if (tab->canLoading())
            tab->beginLoading();
        settle();
        advance(0.5);
        settle();
    }
    // A table without sections counts as no rows, so section 0 is not asked for when it doesn't
    // exist.
    long rows() { return tab->tableView().numberOfSections() ? tab->tableView().numberOfRowsInSection(0) : 0; }
    std::shared_ptr<RecommendTableViewCell> row(long index)
    {
        tab->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RecommendTableViewCell>(tab->tableView().cellForRowAtIndexPath({ 0, index }));
    }
    // Taps the left content, because the author's button in the same row opens a profile instead.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void tapRow(long index)
    {
        ASSERT_TRUE(kit::ViewQuery::tap(*row(index)->recommendView()->leftContentView()));
        settle();
    }
    // Null while anything but a tip's detail is on top. It reads through `tab`, so it can't be
    // used after the tab has been released.
    RecommendDetailViewController* pushedDetail() { return dynamic_cast<RecommendDetailViewController*>(tab->navigationController()->topViewController()); }
    // Takes the last of the visible alerts, or null if there is none.
    std::shared_ptr<kit::AlertView> alert()
    {
        auto alerts = kit::AlertView::visibleAlertViews();
        return alerts.empty() ? nullptr : alerts.back();
    }

    // The tab inside a stand-in of the match detail, as the detail hands it the match and itself.
    std::shared_ptr<FakeDetail> openInDetail()
    {
        NetworkManager::manager().setSession(makeSession("1001"));
        auto detail = FakeDetail::make(goneDetails);
        show(detail);
        tab = std::make_shared<RaceDetailRecommendViewController>();
        keep(tab);
        tab->setRaceDetailData(matchWithStatus("live"));
        // The tab gets the match and the detail before its view is added, so both are in place
        // when it appears.
        tab->setRaceDetailViewController(detail);
        detail->addChildViewController(tab);
        tab->view()->setFrame(detail->view()->bounds());
        detail->view()->addSubview(tab->view());
        detail->view()->layoutIfNeeded();
        settle();
        advance(1);
        settle();
        return detail;
    }
    // Leaves the match detail: nothing holds it or the tab any more but what is still running.
    void leaveDetail(std::shared_ptr<FakeDetail>& detail)
    {
        // `detail` comes by reference so that the caller's pointer is dropped too; a copy left
        // there would keep the detail alive. Afterwards `tab` is null, and the helpers that read
        // it must not be called.
        window->setRootViewController(nullptr);
        tab->removeFromParentViewController();
        tab.reset();
        detail.reset();
    }

    // Null means the plain user 1001; a test sets it to sign in with other data.
    std::shared_ptr<ResUserSession> session;
    std::shared_ptr<RaceDetailRecommendViewController> tab;
    // The deleters of the fake details refer to this vector.
    std::vector<std::unique_ptr<FakeDetail>> goneDetails;
};

TEST_F(RaceTipsTest, LoggedOutAsksForALoginAndLoadsOnceASessionComes)
{
    open("live", false);
    auto* empty = dynamic_cast<EmptyLoginView*>(tab->dataEmptyView().get());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_TRUE(empty->isShowLoginButton());
    EXPECT_TRUE(shows(kit::localizedString("recommend_no_login_tips")));
    // Without a session the tab must not even ask for the list.
    EXPECT_EQ(callsTo("jingcai/list"), 0u);
    ASSERT_TRUE(kit::ViewQuery::tap(empty->loginButton()));
    EXPECT_EQ(openers->count("login"), 1u);

    NetworkManager::manager().setSession(makeSession("1001"));
    settle();
    // The closing "&" makes sure the page size is 30 and not a longer number that starts with it.
    EXPECT_EQ(callsTo("jingcai/list?page=1&per_page=30&"), 1u);
    EXPECT_EQ(callsTo("race_id=1001"), 1u);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(empty->isHidden());
}

TEST_F(RaceTipsTest, EmptyAndFailedListsAndNoPullToRefresh)
{
    transport->on("jingcai/list", Answer::file("jingcai/list@empty"));
    open();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(tab->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows("本场比赛还没有竞猜"));
    EXPECT_FALSE(dynamic_cast<EmptyLoginView&>(*tab->dataEmptyView()).isShowLoginButton());
    EXPECT_FALSE(tab->canRefresh());
    // The pull must not start a second request, as this tab offers no refresh.
    pull(tab->tableView(), 120);
    settle();
    EXPECT_EQ(callsTo("jingcai/list"), 1u);
}

TEST_F(RaceTipsTest, PagesAreAskedForUntilAnEmptyOneAndATipPostedAnywhereReloads)
{
    // A total of 30 fills exactly one page of 30, so nothing more is offered; a total of 31 in the
    // next case needs a second page.
    transport->on("jingcai/list", tipsPage(1, 30, 30));
    open();
    EXPECT_EQ(rows(), 30);
    EXPECT_FALSE(tab->canLoading());
    freshCase();

    transport->on("jingcai/list", tipsPage(1, 30, 31));
    // The address of page 2 contains "jingcai/list" as well, so the test relies on this narrower
    // entry to answer it instead of the general one.
    transport->on("?page=2&", tipsPage(31, 1, 31));
    transport->on("?page=3&", tipsPage(0, 0, 31));
    open();
    EXPECT_TRUE(tab->canLoading());
    pullAtTheBottom(tab->tableView());
    EXPECT_EQ(rows(), 31);
    // All 31 tips are there, yet more is still offered: after a second page it is the empty page 3
    // that ends the list.
    EXPECT_TRUE(tab->canLoading());
    pullAtTheBottom(tab->tableView());
    EXPECT_EQ(callsTo("?page=3&"), 1u);
    EXPECT_FALSE(tab->canLoading());

    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceRecommendList);
    settle();
    EXPECT_EQ(callsTo("jingcai/list?page=1"), 2u);
    // The reload starts again from page 1 and replaces what was there, so 31 rows go back to 30.
    EXPECT_EQ(rows(), 30);
}

TEST_F(RaceTipsTest, TheRowTapDecisionFreeBoughtOwnOrFinishedOpensElseTheGatesThenTheOffer)
{
    // Starts from a complete tip and changes just its price, whether it may be viewed and its
    // author, the three things the cases vary.
    auto tip = [](const char* price, bool canView, const char* author) {
        return ResRecommendDetail::initWithDictionary(*testsupport::answerPart("user/jingcai@settled", "/jingcai/0",
            { { "/shoufei_coin", "\"" + std::string(price) + "\"" }, { "/can_view_jingcai", canView ? "1" : "0" }, { "/user/user_id", "\"" + std::string(author) + "\"" } }));
    };
    auto user = testsupport::ScreenTest::makeSession("1001");
    auto noMobile = testsupport::ScreenTest::makeSession("1001", { { "/mobile", "undefined" } });
    auto guest = testsupport::ScreenTest::makeSession("1001", { { "/mobile", "undefined" }, { "/username", R"("guest_8a1c")" } });
    using D = RecommendBuyFlow::Decision;
    // `phase` is the state of the match, 3 being a finished one. The session is a plain pointer
    // into the locals above, which outlive the table; null stands for a logged-out user.
    struct Case {
        const char* name;
        std::shared_ptr<ResRecommendDetail> tip;
        long phase;
        const ResUserSession* session;
        D decision;
    };
    // The order of the checks shows in the mixed cases: a charged tip on a finished match opens
    // even without a session, and a guest is asked for a mobile, not for a login. An empty price
    // counts as free, just like "0".
    const Case cases[] = {
        { "free, logged out", tip("0", false, "2002"), 2, nullptr, D::Open },
        { "free, no mobile", tip("", false, "2002"), 1, noMobile.get(), D::Open },
        { "bought", tip("30", true, "2002"), 2, user.get(), D::Open },
        { "charged, finished, logged out", tip("30", false, "2002"), 3, nullptr, D::Open },
        { "charged, own", tip("30", false, "1001"), 2, user.get(), D::Open },
        { "charged, logged out", tip("30", false, "2002"), 2, nullptr, D::Login },
        { "charged, no mobile", tip("30", false, "2002"), 2, noMobile.get(), D::BindMobile },
        { "charged, guest without a mobile", tip("30", false, "2002"), 1, guest.get(), D::BindMobile },
        { "charged, may buy", tip("30", false, "2002"), 1, user.get(), D::Confirm },
    };
    for (const auto& c : cases) {
        // "Own" is decided against the current session.
        NetworkManager::manager().setSession(c.session ? std::make_shared<ResUserSession>(*c.session) : nullptr);
        EXPECT_EQ(RecommendBuyFlowTestApi::decide(*c.tip, c.phase, c.session), c.decision) << c.name;
    }
    // The manager is shared beyond this test, so the last case's session is taken out again.
    NetworkManager::manager().setSession(nullptr);
}

TEST_F(RaceTipsTest, ARowTapOpensOffersOrAsksForAMobile)
{
    // `session` holds changes to the data of user 1001; an empty list leaves that user with a
    // mobile.
    struct Case {
        const char* name;
        const char* status;
        long row;
        testsupport::JsonChanges session;
        const char* expect; // "detail", "bind", "confirm"
    };
    const testsupport::JsonChanges noMobile = { { "/mobile", "undefined" } };
    const testsupport::JsonChanges guestNoMobile = { { "/mobile", "undefined" }, { "/username", R"("guest_8a1c")" } };
    const Case cases[] = {
        { "free, without a mobile", "live", 0, noMobile, "detail" },
        { "bought", "live", 2, {}, "detail" },
        { "charged on a finished match", "全", 1, noMobile, "detail" },
        { "charged, no mobile", "live", 1, noMobile, "bind" },
        { "charged, a guest without a mobile", "未", 1, guestNoMobile, "bind" },
        { "charged, may buy", "live", 1, {}, "confirm" },
    };
    for (const auto& c : cases) {
        // Filled before open, which prefers this session to the plain one.
        session = makeSession("1001", c.session);
        open(c.status);
        ASSERT_EQ(rows(), 5) << c.name;
        tapRow(c.row);
        const std::string expect = c.expect;
        // Checked in every case, so the two that expect an alert also prove that no detail was
        // pushed behind it.
        EXPECT_EQ(pushedDetail() != nullptr, expect == "detail") << c.name;
        auto shown = alert();
        if (expect == "bind") {
            ASSERT_TRUE(shown) << c.name;
            EXPECT_EQ(shown->title(), kit::localizedString("band_phone")) << c.name;
        } else if (expect == "confirm") {
            ASSERT_TRUE(shown) << c.name;
            EXPECT_EQ(shown->title(), "查看该竞猜需支付30金币，确定购买吗？") << c.name;
            // Cancel sends nothing and changes nothing.
            shown->tapButtonAtIndex(0);
            settle();
            EXPECT_EQ(callsTo("jingcai/buy"), 0u) << c.name;
        } else {
            EXPECT_FALSE(shown) << c.name;
            // The tip opens with the tab's own match.
            EXPECT_EQ(pushedDetail()->recommendDetail()->race()->raceStatus(), std::string(c.status) == "全" ? 3 : 2) << c.name;
        }
        freshCase();
    }
}

TEST_F(RaceTipsTest, BuyingRenewsTheSessionOpensTheTipAndShowsItsPick)
{
    open();
    // Opening may already have asked for the user, so the count is taken now and compared with
    // later.
    const size_t renewals = callsTo("/v1/user?");
    tapRow(1);
    // The alert alone must not reveal the pick: the row still says that it has to be paid for.
    EXPECT_EQ(row(1)->recommendView()->yazhuContentLabel()->text(), "竞猜：" + kit::localizedString("recommend_need_charge"));
    ASSERT_TRUE(alert());
    // Button 1 confirms the purchase, button 0 cancels it.
    alert()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("jingcai/buy?jingcai_id=3002"), 1u);
    EXPECT_EQ(callsTo("/v1/user?"), renewals + 1);
    ASSERT_TRUE(pushedDetail());
    EXPECT_TRUE(pushedDetail()->recommendDetail()->canView());
    EXPECT_EQ(pushedDetail()->recommendDetail()->id(), "3002");
    // The pick the list withheld came with the purchase: the row shows it now.
    EXPECT_EQ(row(1)->recommendView()->yazhuContentLabel()->text(), "竞猜：" + kit::localizedString("race_big") + " 2.5 (0.90)");
}

TEST_F(RaceTipsTest, AFailedPurchaseShowsWhyAndChangesNothing)
{
    // One case is an answer in which the service refuses, the other a request that fails without
    // any answer.
    struct Case {
        const char* name;
        Answer answer;
        std::string text;
    };
    const Case cases[] = {
        { "not enough coins", Answer::file("jingcai/buy@not_enough"), "金币不足" },
        { "no network", Answer::failure(kit::URLError::NotConnectedToInternet), kit::localizedString("no_internet") },
    };
    for (const auto& c : cases) {
        transport->on("jingcai/buy", c.answer);
        open();
        const size_t renewals = callsTo("/v1/user?");
        tapRow(1);
        ASSERT_TRUE(alert()) << c.name;
        alert()->tapButtonAtIndex(1);
        settle();
        EXPECT_TRUE(shows(c.text)) << c.name;
        EXPECT_FALSE(pushedDetail()) << c.name;
        // A purchase that failed leaves the balance as it was, so the session must not be renewed.
        EXPECT_EQ(callsTo("/v1/user?"), renewals) << c.name;
        EXPECT_EQ(row(1)->recommendView()->yazhuContentLabel()->text(), "竞猜：" + kit::localizedString("recommend_need_charge")) << c.name;
        advance(2.5);
        freshCase();
    }
}

TEST_F(RaceTipsTest, AReloadWhileTheAlertIsOpenNeverBuysAnotherTip)
{
    // The list comes back without the offered tip: the confirmation buys nothing.
    open();
    tapRow(1);
    ASSERT_TRUE(alert());
    // The new list holds the free tips 1 and 2. Row 1 is still filled, so buying by position would
    // pick the wrong tip here.
    transport->on("jingcai/list", tipsPage(1, 2, 2));
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceRecommendList);
    settle();
    ASSERT_EQ(rows(), 2);
    alert()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("jingcai/buy"), 0u);
    EXPECT_FALSE(pushedDetail());
    freshCase();

    // The list comes back in another order (jingcai/list@reordered: 3009 charged 50, then 3002): the
    // offered tip, not the row at its old position.
    open();
    tapRow(1);
    ASSERT_TRUE(alert());
    transport->on("jingcai/list", Answer::file("jingcai/list@reordered"));
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceRecommendList);
    settle();
    alert()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(callsTo("jingcai/buy?jingcai_id=3002"), 1u);
    // The total rules out a second purchase, such as one of 3009, which now stands first.
    EXPECT_EQ(callsTo("jingcai/buy"), 1u);
}

TEST_F(RaceTipsTest, ALogoutDropsTheListWithWhatThePreviousUserBought)
{
    open();
    ASSERT_EQ(rows(), 5);
    // Keeps hold of the tip's record itself, so that it can be examined after the list has let its
    // rows go.
    auto bought = row(2)->recommendView()->recommendDetail();
    ASSERT_TRUE(bought->canView());
    NetworkManager::manager().setSession(nullptr);
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    settle();
    // The right to view is withdrawn on the record too, so another holder of it can't go on
    // showing the pick.
    EXPECT_FALSE(bought->canView());
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(shows(kit::localizedString("recommend_no_login_tips")));
}

TEST_F(RaceTipsTest, AnAuthorOpensTheirProfileOrOnesOwn)
{
    open();
    // Row 0 is by 2002 and row 3 by 1001, the signed-in user, so the second tap leads to the own
    // profile.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0)->recommendView()->userInfoClickButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*row(3)->recommendView()->userInfoClickButton()));
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2002", "my profile" }));
}

// A refresh that ends resets the list's offset, which the tab forwards to the detail: only while
// the detail lives. A tab left with its match goes with it, though its load still runs, and hears
// no later notice.
TEST_F(RaceTipsTest, ARefreshEndingAfterTheDetailIsGoneDoesNotReachIt)
{
    for (bool leaves : { false, true }) {
        SCOPED_TRACE(leaves ? "left before the answer" : "still there");
        auto detail = openInDetail();
        ASSERT_EQ(rows(), 5);
        // The answer takes a second, so the load is still running when the detail is left.
        transport->on("jingcai/list", Answer::file("jingcai/list").after(1));
        kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceRecommendList);
        settle();
        // A plain pointer stays usable after the last owner has gone, because the deleter keeps
        // the object in goneDetails.
        auto* kept = detail.get();
        const size_t before = kept->callsWhileAlive;
        // Watches the tab without holding it; a shared pointer here would itself keep it alive.
        std::weak_ptr<RaceDetailRecommendViewController> weakTab = tab;
        if (leaves) {
            leaveDetail(detail);
            EXPECT_TRUE(weakTab.expired()) << "the running load does not hold the tab";
            // A second notice after leaving must start no load, so the same two requests are
            // expected in both passes.
            kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceRecommendList);
            settle();
        }
        advance(2);
        settle();
        EXPECT_EQ(callsTo("jingcai/list"), 2u) << "one load as the tab showed, one on the notice";
        EXPECT_EQ(kept->callsWhenGone, 0u);
        // If the detail is still there, the end of the refresh has to reach it. This shows that
        // the callback really happens and that the zero above isn't just silence.
        if (!leaves)
            EXPECT_GT(kept->callsWhileAlive, before);
        else
            EXPECT_TRUE(weakTab.expired());
        freshCase();
    }
}

// The purchase renews the session (the new balance) whether or not the list is still there when
// the answer comes; the screen adds no renewal of its own.
TEST_F(RaceTipsTest, ABoughtTipRenewsTheSessionAlsoWhenTheUserHasLeft)
{
    for (bool leaves : { false, true }) {
        SCOPED_TRACE(leaves ? "left before the answer" : "still there");
        // The one-second delay puts the user's leaving between the request and its answer.
        transport->on("jingcai/buy", Answer::file("jingcai/buy").after(1));
        open();
        const size_t renewals = callsTo("/v1/user?");
        tapRow(1);
        ASSERT_TRUE(alert());
        alert()->tapButtonAtIndex(1);
        settle();
        EXPECT_EQ(callsTo("jingcai/buy?jingcai_id=3002"), 1u);
        if (leaves) {
            // The window and the fixture both let go of the tab, while the purchase is still
            // waiting for its answer.
            window->setRootViewController(nullptr);
            tab.reset();
        }
        advance(1.5);
        settle();
        // Exactly one more in both passes: none would leave the old balance, two would mean the
        // screen renewed it as well.
        EXPECT_EQ(callsTo("/v1/user?"), renewals + 1);
        // pushedDetail reads through `tab`, which is null once the user has left.
        if (!leaves) {
            EXPECT_TRUE(pushedDetail());
        }
        advance(2.5);
        freshCase();
    }
}

}
