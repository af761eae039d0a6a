/*
 * Drives the form that publishes a tip as a user would, with taps and typing on a navigation
 * stack, against a scripted transport. The fixture opens the form above a root screen with a match
 * made from an answer file; the tests then script answers, fill the form in through the helpers,
 * submit, and compare the screen, the posted fields and the stack. An answer has to be scripted
 * before the tap that asks for it, and advance() moves the time on. Tests that need several forms
 * call TearDown() and SetUp() themselves.
 */
#include "tips/SubmitRecommendViewController.h"

#include "kit/base/Json.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/support/FormFields.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/tips/SubmitRecommendPanKouViewTestApi.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "tips/SubmitRecommendTipsView.h"
#include "tips/SubmitRecommendView.h"
#include "tips/TipsScreens.h"
#include "ui/BaseHudViewController.h"
#include "ui/SelectToolBar.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/UIPlaceHolderTextView.h"
#include "ui/WebViewController.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Market = SubmitRecommendPanKouView::Market;
using Side = SubmitRecommendPanKouView::Side;

constexpr const char* MovedAnswer = R"({"result":"ok","race_start":{"rangfen_handicap":"-0.75","rangfen_host_sp":"2.05","rangfen_guest_sp":"0.85",
    "daxiao_handicap":"2.5","daxiao_up_sp":"0.9","daxiao_low_sp":"1.0"}})";
constexpr const char* PostedAnswer = R"({"result":"ok","jingcai":{"id":"9"},"coin":80})";

// Match 1001 枫港-白川 of 北岚超 (race/view@notbegun.json, without its phase) with the opening odds
// of the three markets.
std::shared_ptr<ResRaceDetailData> formMatch()
{
    // The odds are texts, not numbers, and the tests expect them posted unchanged: the "3.20" of
    // the tie has to arrive as "3.20", not as 3.2.
    const char* odds = R"({"rangfen_handicap":"-0.5","rangfen_host_sp":"1.95","rangfen_guest_sp":"0.93","half_rangfen_handicap":"-0.25",
        "half_rangfen_host_sp":"1.80","half_rangfen_guest_sp":"2.02","daxiao_handicap":"2.5","daxiao_up_sp":"0.90","daxiao_low_sp":"1.00",
        "host_sp":"2.10","tie_sp":"3.20","guest_sp":"3.40"})";
    // Each change is a pointer with JSON text as its value, so the odds go in as an object, while
    // "undefined" takes the member out.
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart("race/view@notbegun", "",
        { { "/race/race_start", odds }, { "/race/status", "undefined" }, { "/race/ss", "undefined" }, { "/race/race_time", "1797040800" } }));
}

// Holds one open form with its match and root screen. reloads is not set back by SetUp(), so the
// tests that check it stay with a single form.
class SubmitRecommendViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        NetworkManager::manager().setSession(makeSession("1001", { { "/coin", "300" } }));
        race = formMatch();
        root = std::make_shared<BaseHudViewController>();
        open(root);
        // The form is opened through TipsScreens, the app's own way in, rather than built here, so
        // the push onto the stack is tested as well.
        TipsScreens().openSubmitRecommend(*root->navigationController(), race);
        // Lets the push run to its end before the top screen is read; the later pushes and pops
        // are given the same 0.35 seconds.
        advance(0.35);
        settle();
        // The stack hands out a plain pointer, so shared_from_this() gives the fixture a share of
        // its own. Another screen on top makes the cast null, which the assertion below reports.
        form = std::dynamic_pointer_cast<SubmitRecommendViewController>(root->navigationController()->topViewController()->shared_from_this());
        keep(form);
        ASSERT_TRUE(form);
        recommendLists = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationRefreshRaceRecommendList, nullptr, [this](const kit::Notification&) { ++reloads; });
    }
    void TearDown() override
    {
        // The observer's block captures this, so the token is dropped first, before the base class
        // takes the screen down.
        recommendLists = {};
        ScreenTest::TearDown();
    }

    SubmitRecommendView& page() { return form->submitRecommendView(); }
    SubmitRecommendPanKouView& chooser() { return page().panKouView(); }
    // The bar item carries a button as its custom view. The cast is not checked, so it relies on
    // the form putting a kit::Button there.
    kit::Button& fabu() { return static_cast<kit::Button&>(*form->navigationItem().rightBarButtonItem()->customView()); }
    template<typename Input>
    void type(Input& field, const std::string& text)
    {
        // Everything is selected first, so the new text replaces the old instead of joining it.
        // The range counts UTF-16 units, not bytes: "理由" is 2 units long but 6 bytes in UTF-8. An
        // empty text is typed as a deletion of the selection.
        field.becomeFirstResponder();
        field.setSelectedRange({ 0, kit::EditableText::utf16Length(field.text()) });
        if (text.empty())
            field.deleteBackward();
        else
            field.insertText(text);
        // The keyboard goes, so the whole form is on screen again.
        field.endEditing(true);
        advance(0.3);
    }
    kit::Switch& chargeSwitch()
    {
        // Searched for on every call, so the switch belongs to the form of the latest SetUp(). The
        // count is checked with EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        auto rows = kit::ViewQuery::findViewsOfClass<SettingSwitchTableViewCell>(page().chargeView());
        EXPECT_EQ(rows.size(), 1u);
        return rows.front()->switchButton();
    }
    // Turns the price on, the service allowing it, and types the price.
    void charge(const std::string& price)
    {
        // Scripted before the tap, because turning the switch on is what sends the question.
        transport->on("jingcai/can_shoufei", Answer::json(R"({"result":"ok","can_shoufei":true})"));
        ASSERT_TRUE(kit::ViewQuery::tap(chargeSwitch()));
        settle();
        // The price row comes with the allowing answer, so the section is laid out again before
        // its input cell is looked for.
        form->view()->layoutIfNeeded();
        ASSERT_TRUE(page().chargeView().inputCell());
        type(page().chargeView().inputCell()->inputPriceView().textField(), price);
    }
    void pick(Side side, const std::string& stake)
    {
        // An ASSERT in a helper leaves only the helper: after a failed tap the stake is not typed,
        // but the calling test runs on.
        ASSERT_TRUE(kit::ViewQuery::tap(chooser().sideButton(side)));
        type(chooser().inputPriceView().textField(), stake);
    }
    void submit()
    {
        ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
        // Lets a ready answer arrive. With Answer::silence(), or an answer set for later, the post
        // is still open when this returns.
        settle();
    }
    std::map<std::string, std::string> sent()
    {
        // Gives the fields of the first post found, so it suits tests that post once per form.
        // With no post the test fails and goes on with an empty map.
        for (const auto& call : transport->calls()) {
            if (call.url().find("jingcai/post") != std::string::npos)
                return testsupport::formFields(call.bodyText());
        }
        ADD_FAILURE() << "nothing posted";
        return {};
    }

    // The same object the form works on, not a copy, which is how a test can see new odds arrive
    // in the match detail's record.
    std::shared_ptr<ResRaceDetailData> race;
    std::shared_ptr<BaseHudViewController> root;
    std::shared_ptr<SubmitRecommendViewController> form;
    kit::ObserverToken recommendLists;
    int reloads = 0;
};

TEST_F(SubmitRecommendViewControllerTest, OpensOnTheMatchWithEveryPartInPlace)
{
    EXPECT_EQ(form->title(), "发布竞猜");
    EXPECT_EQ(form->raceDetailData(), race);
    EXPECT_TRUE(fabu().isEnabled());
    EXPECT_TRUE(shows("发布"));
    EXPECT_TRUE(shows("北岚超"));
    EXPECT_TRUE(shows("主 -0.5 (1.95)"));
    // Opening the form asks the service nothing about tips; the match passed in is enough to fill
    // it.
    EXPECT_EQ(callsTo("jingcai"), 0u);
    // The sections stack without gaps, the page scrolls to the bottom of the reason.
    double y = 0;
    // Listed from top to bottom. Each section has to start where the one before ended, so a wrong
    // height in one shows up as a wrong y in the next.
    for (kit::View* section : std::vector<kit::View*> { static_cast<kit::View*>(&page().tipsView()), &page().infoHeaderView(), &chooser(), &page().chargeView(), &page().reasonView() }) {
        EXPECT_EQ(section->frame().y(), y);
        EXPECT_EQ(section->frame().width(), 320);
        y = section->frame().maxY();
    }
    EXPECT_EQ(page().contentSize().height, y);
    EXPECT_EQ(page().frame(), form->view()->bounds());

    // The rules row opens the rules page.
    ASSERT_TRUE(kit::ViewQuery::tap(page().tipsView().contentView()));
    advance(0.35);
    auto* browser = dynamic_cast<WebViewController*>(root->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->title(), "竞猜规则");
}

TEST_F(SubmitRecommendViewControllerTest, ChecksRunInOrderAndRefuseWithoutSending)
{
    // A side or price left out means that the control is not touched at all, which differs from
    // typing an empty text.
    struct Case {
        const char* name;
        std::optional<Side> side;
        const char* stake;
        std::optional<std::string> price;
        const char* refusal; // none: the tip goes out
    };
    // Early cases break several rules at once to show which is checked first: "no side" also has a
    // price of 5, yet the side is named; "stake 9" has the same price, yet the stake is named. The
    // limits are tried from both sides: 9 is refused and 10 passes, and with a stake of 100 a
    // price of 101 is refused and 100 passes.
    const std::vector<Case> cases {
        { "no side", std::nullopt, "100", "5", "请选择玩法和押注方向" },
        { "stake 9", Side::Left, "9", "5", "押注至少10金币" },
        { "no stake", Side::Left, "", std::nullopt, "押注至少10金币" },
        { "price 9", Side::Left, "100", "9", "收费价格至少10金币" },
        { "price over the stake", Side::Left, "100", "101", "收费价格不能高于押注金币" },
        { "stake 10, free", Side::Left, "10", std::nullopt, nullptr },
        { "price 10", Side::Right, "100", "10", nullptr },
        { "price as the stake", Side::Right, "100", "100", nullptr },
    };
    transport->on("jingcai/post", Answer::silence());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so no side, stake or notice is left from the one before. The
        // calls are counted afresh too: each case that posts expects exactly 1. The rule for the
        // post is therefore set again after SetUp().
        TearDown();
        SetUp();
        transport->on("jingcai/post", Answer::silence());
        if (c.price)
            charge(*c.price);
        if (c.side)
            pick(*c.side, c.stake);
        else
            type(chooser().inputPriceView().textField(), c.stake);
        submit();
        if (c.refusal) {
            EXPECT_TRUE(shows(c.refusal));
            EXPECT_EQ(callsTo("jingcai/post"), 0u);
            EXPECT_TRUE(fabu().isEnabled());
        } else {
            EXPECT_EQ(callsTo("jingcai/post"), 1u);
            // The post is never answered here, so this sees the button while a tip is under way:
            // it stays off, and a second tap cannot send the tip twice.
            EXPECT_FALSE(fabu().isEnabled());
        }
    }
}

TEST_F(SubmitRecommendViewControllerTest, ParametersOfAFreeAndAChargedTip)
{
    transport->on("jingcai/post", Answer::silence());
    // The price typed before the switch went off again stays in its field but is not sent.
    charge("20");
    ASSERT_TRUE(kit::ViewQuery::tap(chargeSwitch()));
    settle();
    pick(Side::Left, "100");
    type(page().reasonView().textView(), "主队状态好");
    submit();
    auto free = sent();
    // The whole map is compared, so a stray shoufei_coin for the hidden price of 20 would fail the
    // test. The request time differs from run to run and is therefore compared with itself.
    EXPECT_EQ(free, (std::map<std::string, std::string> { { "race_id", "1001" }, { "type", "rangfen" }, { "pankou", "-0.5" }, { "peilv", "1.95" }, { "yazhu", "gt" }, { "yazhu_coin", "100" }, { "shoufei", "0" }, { "reason", "主队状态好" }, { "request_time", free["request_time"] }, { "token", "token-1001" } }));

    TearDown();
    SetUp();
    transport->on("jingcai/post", Answer::silence());
    charge("30");
    // The market is chosen before the side, because Side::Middle stands for the tie here and takes
    // its odds of 3.20.
    ASSERT_TRUE(kit::ViewQuery::tap(SubmitRecommendPanKouViewTestApi(chooser()).marketButton(Market::WinLose)));
    pick(Side::Middle, "50");
    submit();
    auto charged = sent();
    EXPECT_EQ(charged["type"], "win_lose");
    // Win or lose has no handicap, so the field is left out rather than sent empty; the same goes
    // for the reason that was not typed. count() is used because operator[] would add the missing
    // key.
    EXPECT_EQ(charged.count("pankou"), 0u);
    EXPECT_EQ(charged["peilv"], "3.20");
    EXPECT_EQ(charged["yazhu"], "eq");
    EXPECT_EQ(charged["yazhu_coin"], "50");
    EXPECT_EQ(charged["shoufei"], "1");
    EXPECT_EQ(charged["shoufei_coin"], "30");
    EXPECT_EQ(charged.count("reason"), 0u);
}

TEST_F(SubmitRecommendViewControllerTest, MovedOddsStartTheSideOverAndKeepTheRest)
{
    transport->on("jingcai/post", Answer::json(MovedAnswer));
    charge("20");
    // Set to 0 so that the 1 expected after the answer shows that the tool bar was moved.
    chooser().toolBar().setSelectedIndex(0);
    pick(Side::Right, "100");
    type(page().reasonView().textView(), "理由");
    submit();
    EXPECT_TRUE(shows("赔率已变化，请重新选择押注方向"));
    EXPECT_TRUE(fabu().isEnabled());
    EXPECT_EQ(reloads, 0);
    // The match detail's own record holds the new odds.
    ASSERT_TRUE(race->raceStart());
    EXPECT_EQ(race->raceStart()->rangFenHandicapOriginal(), "-0.75");
    EXPECT_EQ(chooser().toolBar().selectedIndex(), 1u);
    EXPECT_EQ(chooser().type(), "rangfen");
    EXPECT_EQ(chooser().pankouData(), "-0.75");
    // The side goes together with its odds: the user chose it at the old price, so it must be
    // chosen again before anything is sent.
    EXPECT_FALSE(chooser().yazhu());
    EXPECT_FALSE(chooser().spData());
    // The guest's handicap is the host's with the sign turned round: -0.75 becomes +0.75, shown
    // with the new guest odds of 0.85.
    EXPECT_TRUE(shows("客 +0.75 (0.85)"));
    EXPECT_EQ(chooser().stakeText(), "100");
    EXPECT_FALSE(page().chargeView().isFree());
    EXPECT_EQ(page().chargeView().priceText(), "20");
    EXPECT_EQ(page().reasonView().textView().text(), "理由");

    // Submitting again without a side is refused; with one it goes out.
    advance(2.5);
    submit();
    EXPECT_TRUE(shows("请选择玩法和押注方向"));
    // Still the one post from before: the missing side is caught in the form and does not reach
    // the service.
    EXPECT_EQ(callsTo("jingcai/post"), 1u);
    advance(2.5);
    transport->on("jingcai/post", Answer::silence());
    // Choosing a side is enough now. The stake of 100 and the price of 20 were kept and still pass
    // the checks.
    ASSERT_TRUE(kit::ViewQuery::tap(chooser().sideButton(Side::Left)));
    submit();
    EXPECT_EQ(callsTo("jingcai/post"), 2u);
}

TEST_F(SubmitRecommendViewControllerTest, APostedTipRenewsTheSessionReloadsTheListsAndGoesBack)
{
    transport->on("jingcai/post", Answer::json(PostedAnswer));
    pick(Side::Left, "100");
    // Read just before submitting, so that only the renewal caused by the post is counted,
    // whatever was asked while the form opened.
    const size_t renewals = callsTo("v1/user?");
    submit();
    EXPECT_EQ(callsTo("v1/user?"), renewals + 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(shows("发布成功"));
    // The button stays off after success, while the notice is still up and the form still on top,
    // so the same tip cannot be posted again.
    EXPECT_FALSE(fabu().isEnabled());
    EXPECT_EQ(root->navigationController()->topViewController(), form.get());
    // The notice goes after two seconds, then the form slides away.
    advance(2);
    advance(0.35);
    EXPECT_EQ(root->navigationController()->topViewController(), root.get());
    EXPECT_FALSE(fabu().isEnabled());
    advance(1);
    // The fixture's own share is given up before looking. If a timer or an answer handler still
    // held the form, lock() would find it.
    std::weak_ptr<SubmitRecommendViewController> weak = form;
    form.reset();
    EXPECT_FALSE(weak.lock()) << "the form is released once it has gone";
}

// The lists hear of the tip even when the user went back before the notice went away.
TEST_F(SubmitRecommendViewControllerTest, ListsReloadWhenTheFormWasLeftBeforeTheAnswer)
{
    // The answer comes a second later, so submit() returns with the post open and the user can
    // leave first.
    transport->on("jingcai/post", Answer::json(PostedAnswer).after(1));
    pick(Side::Left, "100");
    submit();
    form->navigationBackAction(nullptr);
    advance(0.35);
    std::weak_ptr<SubmitRecommendViewController> weak = form;
    // Dropped before the answer is due, so the fixture is not what keeps the form alive when it
    // arrives.
    form.reset();
    advance(1);
    settle();
    EXPECT_EQ(reloads, 1);
    // Longer than a notice stays, so a late attempt to go back would have happened by now; the
    // root must still be on top.
    advance(3);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(root->navigationController()->topViewController(), root.get());
}

TEST_F(SubmitRecommendViewControllerTest, AFailedPostKeepsTheFormAndEnablesFabu)
{
    // The error name is turned into the text shown. Side and stake stay as they were, so the user
    // can change the stake and submit again.
    transport->on("jingcai/post", Answer::json(R"({"result":"failure","status":999,"error":"JINGCAI_NOT_ENOUGH_COIN"})"));
    pick(Side::Left, "100");
    submit();
    EXPECT_TRUE(shows("金币不足"));
    EXPECT_TRUE(fabu().isEnabled());
    EXPECT_EQ(chooser().yazhu(), "gt");
    EXPECT_EQ(chooser().stakeText(), "100");
    EXPECT_EQ(reloads, 0);
}

TEST_F(SubmitRecommendViewControllerTest, ChargeSwitchOutcomes)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer;
        bool free;
        const char* shown;
    };
    // Only a clear yes allows a price: an answer without can_shoufei counts as a no and shows the
    // same text. For the failed request just the state is checked, not a text.
    const std::vector<Case> cases {
        { "allowed", Answer::json(R"({"result":"ok","can_shoufei":true})"), false, nullptr },
        { "refused", Answer::json(R"({"result":"ok","can_shoufei":false})"), true, "您暂时不能发布收费竞猜" },
        { "no answer key", Answer::json(R"({"result":"ok"})"), true, "您暂时不能发布收费竞猜" },
        { "failed", Answer::failure(kit::URLError::NotConnectedToInternet), true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The delay holds the question open for a second, so the state in between can be checked
        // before the answer comes.
        transport->on("jingcai/can_shoufei", c.answer->after(1));
        ASSERT_TRUE(kit::ViewQuery::tap(chargeSwitch()));
        // While the service is asked, the tip is still free and no tip can go out.
        EXPECT_TRUE(page().chargeView().isFree());
        EXPECT_FALSE(fabu().isEnabled());
        advance(1);
        settle();
        form->view()->layoutIfNeeded();
        EXPECT_TRUE(fabu().isEnabled());
        EXPECT_EQ(page().chargeView().isFree(), c.free);
        EXPECT_EQ(chargeSwitch().isOn(), !c.free);
        // The price adds a second row of 44: the section is 76.5 high while free and 120.5 once a
        // price is allowed.
        EXPECT_EQ(page().chargeView().frame().height(), c.free ? 44 + 22.5 + 10 : 88 + 22.5 + 10);
        if (c.shown) {
            EXPECT_TRUE(shows(c.shown));
        }
    }
    // Off again: free at once, without asking.
    const size_t asked = callsTo("jingcai/can_shoufei");
    TearDown();
    SetUp();
    charge("20");
    ASSERT_TRUE(kit::ViewQuery::tap(chargeSwitch()));
    EXPECT_TRUE(page().chargeView().isFree());
    // The one question is the one charge() caused by turning the switch on; turning it off adds
    // none.
    EXPECT_EQ(callsTo("jingcai/can_shoufei"), 1u);
    EXPECT_GT(asked, 0u);
}

// The reason box is reached by a finger anywhere in it, not only by Tab: the form's background tap
// (which ends editing) does not take taps on a text view.
TEST_F(SubmitRecommendViewControllerTest, ATapAnywhereInTheReasonBoxStartsEditingIt)
{
    auto& reason = page().reasonView().textView();
    struct Spot {
        const char* name;
        double x, y; // fractions of the box
    };
    const Spot spots[] = { { "centre", 0.5, 0.5 }, { "top left", 0.02, 0.05 }, { "bottom right", 0.98, 0.95 }, { "below the text", 0.3, 0.8 } };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        // Editing is ended before each spot, so a pass comes from this tap and not from the one
        // before.
        form->view()->endEditing(true);
        advance(0.3);
        ASSERT_FALSE(reason.isEditing());
        // Scrolled into sight, as a finger would first.
        page().setContentOffset({ 0, std::max(0.0, page().contentSize().height - page().bounds().height()) });
        kit::Rect box = reason.bounds();
        // The spot is scaled to the box and then converted to window coordinates, which is what
        // tapAt() is given along with the window.
        kit::Point at = reason.convertPointTo({ box.width() * spot.x, box.height() * spot.y }, nullptr);
        kit::ViewQuery::tapAt(*reason.window(), at);
        EXPECT_TRUE(reason.isEditing());
    }
}

TEST_F(SubmitRecommendViewControllerTest, TheKeyboardShrinksTheFormAndTheReasonScrollsToTheBottom)
{
    const double full = form->view()->bounds().height();
    // The keyboard's frame is brought into the form's coordinates. The page starts at 0 there, so
    // the keyboard's top edge is also the height left for the page.
    const double keyboardTop = form->view()->convertRectFrom(kit::Keyboard::shownFrame(), nullptr).y();
    chooser().inputPriceView().textField().becomeFirstResponder();
    advance(0.25);
    EXPECT_EQ(page().frame().height(), keyboardTop);
    // The stake field does not scroll the page, while the reason field below moves it to its end:
    // the offset is then the content height less the visible height.
    EXPECT_EQ(page().contentOffset().y, 0);

    page().reasonView().textView().becomeFirstResponder();
    advance(0.3);
    EXPECT_EQ(page().frame().height(), keyboardTop);
    EXPECT_EQ(page().contentOffset().y, page().contentSize().height - keyboardTop);

    // A layout pass while the keyboard is up keeps the shrunk form.
    form->view()->setNeedsLayout();
    form->view()->layoutIfNeeded();
    EXPECT_EQ(page().frame().height(), keyboardTop);

    // The tap on the header ends editing. The page gets its full height back, and the offset is
    // cut to what the taller page allows, at least 0.
    ASSERT_TRUE(kit::ViewQuery::tap(page().reasonView().headerView()));
    advance(0.3);
    EXPECT_EQ(page().frame().height(), full);
    EXPECT_EQ(page().contentOffset().y, std::max(0.0, page().contentSize().height - full));
}

}
