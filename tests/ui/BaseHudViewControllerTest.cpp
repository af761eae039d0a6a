/*
 * Drives a screen with a HUD inside a navigation stack and checks what shows at chosen moments of
 * a simulated clock. SetUp pushes `screen` on top of `root`, so a test starts with a visible
 * screen that can also be popped, and the helpers count taps and completions in the fixture. Time
 * moves through `advance`; after an unanimated push or pop, `runPending` comes before the effects
 * are read. The later tests push screens of their own to follow notifications and analytics lines
 * through the steps of appearing and disappearing.
 */
#include "ui/BaseHudViewController.h"
#include "kit/net/HttpOperation.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/CircleProgressViewTestApi.h"
#include "ui/BaseNavigationController.h"
#include "ui/CircleProgressView.h"
#include "ui/NavigationBarButton.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {
namespace {

// A screen that observes "Ping" for its life, and while visible from both halves of its appearance.
class ObservingScreen : public BaseHudViewController {
public:
    // Registered once per load and not per appearance, so "life" comes first in the expected
    // strings and is still heard while another screen covers this one.
    void viewDidLoad() override
    {
        BaseHudViewController::viewDidLoad();
        observeNotification("Ping", [this](const kit::Notification&) { heard.push_back("life"); });
    }
    // Registered anew at each appearance. An observation left over from the appearance before
    // would show as a second "will" in the ping string.
    void viewWillAppear(bool animated) override
    {
        BaseHudViewController::viewWillAppear(animated);
        observeWhileVisible("Ping", [this](const kit::Notification&) { heard.push_back("will"); });
    }
    // In an animated push this half comes when the transition has ended; until then a ping gives
    // "life will" without "did".
    void viewDidAppear(bool animated) override
    {
        BaseHudViewController::viewDidAppear(animated);
        observeWhileVisible("Ping", [this](const kit::Notification&) { heard.push_back("did"); });
    }
    // What the last ping reached, then forgotten.
    std::string ping()
    {
        // Emptied before posting, so the string holds the observers of this ping and none of an
        // earlier one.
        heard.clear();
        // The observers have to run inside `post`: `heard` is read straight after it, with no
        // `advance` or `runPending` between.
        kit::NotificationCenter::defaultCenter().post("Ping");
        std::string out;
        for (const auto& h : heard)
            out += (out.empty() ? "" : " ") + h;
        return out;
    }
    // Filled in the order in which the observers are called. The expected strings fix that order
    // too: "life did will" would fail where "life will did" is expected.
    std::vector<std::string> heard;
};

// A screen counted by the analytics under `pageName` (none: not counted), set as its view loads.
class AnalyticsPageScreen : public BaseHudViewController {
public:
    explicit AnalyticsPageScreen(std::string pageName)
        : m_pageName(std::move(pageName))
    {
    }
    // The name has to be there before the first viewWillAppear, because the first push must
    // already report "begin" with it. Loading the view comes before its appearance, so this is
    // early enough.
    void viewDidLoad() override
    {
        BaseHudViewController::viewDidLoad();
        setAnalyticsPageName(m_pageName);
    }

private:
    std::string m_pageName;
};

// The shared pointers kept here hold `screen` alive after the navigation has popped it, which lets
// a test ask a screen that has been left for a HUD.
class BaseHudViewControllerTest : public testsupport::UITest {
protected:
    // Two screens are stacked because a root has neither back button nor swipe. The push is not
    // animated, so `screen` is on top without any `advance`.
    void SetUp() override
    {
        UITest::SetUp();
        root = std::make_shared<BaseHudViewController>();
        screen = std::make_shared<BaseHudViewController>();
        navigation = std::make_shared<BaseNavigationController>(root);
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, false);
        runPending();
    }
    // A button on the screen that counts its taps.
    std::shared_ptr<kit::Button> addCountingButton()
    {
        auto button = std::make_shared<kit::Button>(kit::Rect { 10, 100, 100, 40 });
        // Counts touches released inside the button. A tap that the HUD blocks leaves `buttonTaps`
        // as it was.
        button->addTarget(this, "tap", kit::ControlEventTouchUpInside, [this](kit::Control&) { ++buttonTaps; });
        screen->view()->addSubview(button);
        return button;
    }
    // The screen with a right bar button, as screens that submit have.
    std::shared_ptr<kit::BarButtonItem> addRightItem()
    {
        // The caller gets the same item that the screen holds, so it can watch `isEnabled` on it
        // while a HUD comes and goes.
        auto item = std::make_shared<kit::BarButtonItem>(std::make_shared<NavigationBarButton>(kit::Rect { 0, 0, 50, 44 }));
        screen->navigationItem().setRightBarButtonItem(item);
        return item;
    }
    // Each run adds one, so a completion run twice shows as 2, and one run too early shows in the
    // checks made before the hide has ended.
    BaseHudViewController::Completion counting()
    {
        return [this] { ++completions; };
    }
    // Searches from the window down, so the text is found without knowing which view the HUD was
    // added to.
    bool showsText(const std::string& text) { return kit::ViewQuery::findViewWithText(*window, text) != nullptr; }

    std::shared_ptr<BaseHudViewController> root;
    std::shared_ptr<BaseHudViewController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
    int completions = 0;
    int buttonTaps = 0;
};

// The delay and the fade follow each other. At 1.9 s the text still shows and nothing has
// completed; after 2 s plus AnimationDuration the HUD is gone and the completion has run.
TEST_F(BaseHudViewControllerTest, AnErrorShowsItsMessageHidesAfterTwoSecondsThenRunsTheCompletion)
{
    auto hud = screen->sharedHudWithError(RequestOutcome::failed(kit::Error { "RequestionErrorDomain", 999, "比赛已删除" }), counting());
    ASSERT_TRUE(hud);
    EXPECT_TRUE(showsText("比赛已删除"));
    EXPECT_EQ(hud->label().font(), kit::Font::systemFontOfSize(16));
    EXPECT_EQ(hud->detailsLabel().font(), kit::Font::systemFontOfSize(16));
    EXPECT_EQ(hud->color(), kit::Color::colorWithHexRGB("393B3C"));
    // Over the screen's area, below the navigation bar.
    EXPECT_EQ(hud->frame(), screen->view()->bounds());
    EXPECT_EQ(screen->hudHideDelay(), 2.0);
    advance(1.9);
    EXPECT_TRUE(showsText("比赛已删除"));
    EXPECT_EQ(completions, 0);
    // 1.9 + 0.1 reaches the 2 s of `hudHideDelay`; the added duration lets the fade end.
    advance(0.1 + kit::ProgressHud::AnimationDuration);
    EXPECT_FALSE(showsText("比赛已删除"));
    EXPECT_FALSE(screen->hud());
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(completions, 1);
}

// The limit counts characters, not bytes: fifteen Chinese characters take 45 bytes in UTF-8 and
// still go to the label, while a sixteenth sends the text to the details line.
TEST_F(BaseHudViewControllerTest, TextsLongerThanFifteenCharactersGoToTheDetailsLine)
{
    struct Case {
        std::string text;
        bool details;
    };
    for (const auto& c : std::vector<Case> {
             { "一二三四五六七八九十一二三四五", false },
             { "一二三四五六七八九十一二三四五六", true },
             { "fifteen chars!!", false },
             { "sixteen chars!!!", true },
         }) {
        // Nothing hides the HUD between the cases, so each text after the first replaces one that
        // shows. The unused line must be emptied again, as when the third case returns from the
        // details line to the label.
        auto hud = screen->sharedHudWithErrorText(c.text);
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->labelText().has_value(), !c.details) << c.text;
        EXPECT_EQ(hud->detailsLabelText().has_value(), c.details) << c.text;
        EXPECT_EQ(hud->margin(), 10);
    }
}

// An outcome without an error has no text to show, so the call returns null and the label stays
// empty. The spinner still gets its delayed hide, and its circle stops animating along with it.
TEST_F(BaseHudViewControllerTest, NoErrorWhileTheSpinnerShowsHidesTheSpinnerAfterTheDelayThenRunsTheCompletionOnce)
{
    auto spinner = screen->sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->customView(), screen->circleProgressView());
    EXPECT_TRUE(CircleProgressViewTestApi(*screen->circleProgressView()).isAnimating());
    EXPECT_EQ(screen->sharedHudWithError(RequestOutcome::alertShown(), counting()), nullptr);
    EXPECT_FALSE(spinner->labelText());
    advance(2 + kit::ProgressHud::AnimationDuration);
    EXPECT_FALSE(screen->hud());
    EXPECT_FALSE(CircleProgressViewTestApi(*screen->circleProgressView()).isAnimating());
    EXPECT_EQ(completions, 1);
    // More time would bring out a second hide or completion left pending; the count has to stay at
    // 1.
    advance(5);
    EXPECT_EQ(completions, 1);
}

// The tap starts the hide before the 2 s are over, but the completion still waits for the fade:
// the count is 0 right after the tap and 1 after AnimationDuration.
TEST_F(BaseHudViewControllerTest, ATapHidesATextHudAndRunsItsCompletionOnce)
{
    screen->sharedHudWithErrorText("请输入密码", counting());
    runPending();
    kit::ViewQuery::tapAt(*window, { 160, 400 });
    EXPECT_EQ(completions, 0);
    advance(kit::ProgressHud::AnimationDuration);
    EXPECT_FALSE(screen->hud());
    EXPECT_EQ(completions, 1);
    // The delayed hide still comes, finds nothing and changes nothing.
    advance(3);
    EXPECT_EQ(completions, 1);
}

// Take the first text as 0 s; the second comes at 1 s. At 2.5 s the first delay would be over, yet
// the HUD stays, because the delay now runs to 3 s. The completion of the first text is dropped,
// not run late.
TEST_F(BaseHudViewControllerTest, ASecondTextReplacesTheFirstRestartsTheDelayAndOnlyItsCompletionRuns)
{
    int first = 0;
    screen->sharedHudWithErrorText("第一条", [&] { ++first; });
    advance(1);
    auto hud = screen->sharedHudWithErrorText("第二条", counting());
    EXPECT_FALSE(showsText("第一条"));
    EXPECT_TRUE(showsText("第二条"));
    advance(1.5);
    EXPECT_EQ(screen->hud(), hud);
    advance(0.5 + kit::ProgressHud::AnimationDuration);
    EXPECT_FALSE(screen->hud());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(completions, 1);
}

// Reusing the spinner's HUD changes its margin from 0 to 10 but leaves its offset of -32. After a
// full hide the next text gets a new HUD with offset 0, so its panel lies 32 points lower.
TEST_F(BaseHudViewControllerTest, ATextReplacingTheSpinnerKeepsItsOffsetAFreshOneIsCentred)
{
    auto hud = screen->sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
    EXPECT_EQ(hud->margin(), 0);
    EXPECT_EQ(hud->yOffset(), -32);
    screen->sharedHudWithErrorText("失败了");
    runPending();
    EXPECT_EQ(hud->yOffset(), -32);
    EXPECT_EQ(hud->margin(), 10);
    // Read before the hide, while the panel has its raised place, for the comparison with the
    // fresh HUD at the end.
    double raised = hud->panel().frame().center().y;
    screen->hideHud();
    advance(kit::ProgressHud::AnimationDuration);

    auto fresh = screen->sharedHudWithErrorText("失败了");
    runPending();
    // `hud` still owns the old object, so the new one cannot sit at the same address, and
    // comparing the pointers does tell the two apart.
    ASSERT_NE(fresh, hud);
    EXPECT_EQ(fresh->yOffset(), 0);
    EXPECT_EQ(fresh->panel().frame().center().y, fresh->bounds().height() / 2);
    EXPECT_EQ(raised, fresh->panel().frame().center().y - 32);
}

// The spinner turns off two things, touches on the view and the right bar item. Both are tried
// again once the fade has run, and the second tap is the first to count.
TEST_F(BaseHudViewControllerTest, TheSpinnerBlocksTheScreenAndItsRightButtonUntilTheHudHasHidden)
{
    auto button = addCountingButton();
    auto right = addRightItem();
    screen->sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
    EXPECT_FALSE(right->isEnabled());
    kit::ViewQuery::tap(*button);
    EXPECT_EQ(buttonTaps, 0);
    // The back button stays active.
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItem()->isEnabled());

    screen->hideHud();
    advance(kit::ProgressHud::AnimationDuration);
    EXPECT_TRUE(right->isEnabled());
    kit::ViewQuery::tap(*button);
    EXPECT_EQ(buttonTaps, 1);
}

// Unlike the spinner, a text leaves the view open to touches, in keeping with its tap to hide. The
// right item is off all the same and is checked again after the 2 s and the fade.
TEST_F(BaseHudViewControllerTest, ATextHudLetsTheViewTakeTouchesButKeepsTheRightButtonOffUntilItHides)
{
    auto right = addRightItem();
    screen->sharedHudWithErrorText("提示", counting());
    EXPECT_TRUE(screen->isHUDTapToHide());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(right->isEnabled());
    advance(2 + kit::ProgressHud::AnimationDuration);
    EXPECT_TRUE(right->isEnabled());
}

// Null means that no HUD shows the text, not that the completion is lost: it runs after the same 2
// s, with no fade to wait for. The count goes to 1 for the missing text, to 2 and 3 for the
// outcomes without an error, and to 4 for the screen that was left.
TEST_F(BaseHudViewControllerTest, ACompletionRunsAfterTheDelayAlsoWhenNothingShows)
{
    // No text.
    EXPECT_EQ(screen->sharedHudWithErrorText(std::nullopt, counting()), nullptr);
    advance(2);
    EXPECT_EQ(completions, 1);
    // No error and no HUD at all: after an alert of the network manager, or a reported cancellation.
    EXPECT_EQ(screen->sharedHudWithError(RequestOutcome::alertShown(), counting()), nullptr);
    advance(2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(screen->sharedHudWithError(RequestOutcome::cancelled(), counting()), nullptr);
    advance(2);
    EXPECT_EQ(completions, 3);
    // A screen that has been left.
    navigation->popViewControllerAnimated(false);
    runPending();
    // The pop takes the view out of the window while the fixture keeps the screen alive, as when a
    // reply arrives after the user has gone back.
    ASSERT_EQ(screen->view()->window(), nullptr);
    EXPECT_EQ(screen->sharedHudWithErrorText("太迟了", counting()), nullptr);
    // Called without a completion as well, which must be harmless: the count below ends at 4, not
    // 5.
    EXPECT_EQ(screen->sharedHudWithErrorText("太迟了"), nullptr);
    advance(2);
    EXPECT_EQ(completions, 4);
}

// The screen hands back the very operation it was given. Its spinner cannot be tapped away, unlike
// a text HUD.
TEST_F(BaseHudViewControllerTest, TheOperationOfASpinnerIsKept)
{
    auto operation = kit::HttpOperation::create({}, nullptr, nullptr, nullptr);
    screen->sharedHudWithOperation(operation);
    EXPECT_EQ(screen->operation(), operation);
    EXPECT_FALSE(screen->isHUDTapToHide());
}

// Follows the stack size: the right swipe takes it from 2 to 1, the left swipe leaves it at 2, and
// the back button brings it to 1 again.
TEST_F(BaseHudViewControllerTest, APushedScreenHasTheBackButtonAndTheRightSwipeTheRootHasNeither)
{
    EXPECT_FALSE(root->navigationItem().leftBarButtonItem());
    EXPECT_TRUE(root->view()->gestureRecognizers().empty());
    const auto& back = screen->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back);
    auto* button = dynamic_cast<NavigationBarButton*>(back->customView().get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, (kit::Size { 9, 15 }));
    EXPECT_EQ(button->imageForState(kit::ControlStateNormal)->name(), "back_normal");
    EXPECT_EQ(button->imageForState(kit::ControlStateHighlighted)->name(), "back_click");
    EXPECT_EQ(screen->edgesForExtendedLayout(), kit::RectEdgeNone);

    kit::ViewQuery::swipe(*screen->view(), kit::SwipeDirectionRight);
    advance(0.35);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // The right swipe has popped `screen`, so another one is needed for the left swipe and the
    // back button.
    auto again = std::make_shared<BaseHudViewController>();
    navigation->pushViewController(again, false);
    runPending();
    kit::ViewQuery::swipe(*again->view(), kit::SwipeDirectionLeft);
    // Waits as long as after the right swipe, so that a pop started by the wrong direction would
    // have ended and would show as a size of 1.
    advance(0.35);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    kit::ViewQuery::tap(*again->navigationItem().leftBarButtonItem()->customView());
    advance(0.35);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The pairs: made in viewWillAppear, ended in viewWillDisappear; made in viewDidAppear, ended in
// viewDidDisappear; made again by the next appearance; observeNotification lasts as the screen does.
TEST_F(BaseHudViewControllerTest, ObservationsWhileVisibleEndWithTheMatchingHalfOfTheDisappearance)
{
    auto observing = std::make_shared<ObservingScreen>();
    // Animated so that the test can stop between the halves: right after the push only
    // viewWillAppear has run, and 0.35 s later viewDidAppear has run too.
    navigation->pushViewController(observing, true);
    EXPECT_EQ(observing->ping(), "life will") << "appearing";
    advance(0.35);
    EXPECT_EQ(observing->ping(), "life will did") << "appeared";
    // Covering the screen mirrors its arrival: "will" falls silent at once, "did" when the
    // transition has ended.
    navigation->pushViewController(std::make_shared<BaseHudViewController>(), true);
    EXPECT_EQ(observing->ping(), "life did") << "disappearing";
    advance(0.35);
    EXPECT_EQ(observing->ping(), "life") << "covered";
    // Without animation both halves have run by the time of the ping, and each word must come back
    // exactly once.
    navigation->popViewControllerAnimated(false);
    runPending();
    EXPECT_EQ(observing->ping(), "life will did") << "back on top";

    // A weak pointer shows whether the screen really goes. If the navigation or an observation
    // still held it after the reset, it would not expire.
    std::weak_ptr<ObservingScreen> left = observing;
    navigation->popViewControllerAnimated(false);
    runPending();
    observing.reset();
    ASSERT_TRUE(left.expired());
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().observerCount("Ping"), 0u) << "nothing outlives the screen";
}

// The analytics page: begun as the screen begins to appear, ended as it begins to disappear, again on
// every appearance; a screen without a name reports nothing.
TEST_F(BaseHudViewControllerTest, TheAnalyticsPageRunsFromWillAppearToWillDisappear)
{
    struct Step {
        const char* name;
        std::function<void(BaseHudViewController&)> act;
        const char* line; // what the step reports, `%` standing for the page name; none: nothing
    };
    // The steps build on each other and must run in this order, each from the stack and transition
    // that the one before has left. Those that only let 0.35 s pass expect no line, which ties the
    // reports to the start of a transition and not to its end.
    const std::vector<Step> steps = {
        { "pushed (appearing)", [this](BaseHudViewController& s) { navigation->pushViewController(s.shared_from_this(), true); }, "begin %" },
        { "appeared", [this](BaseHudViewController&) { advance(0.35); }, nullptr },
        { "covered (disappearing)", [this](BaseHudViewController&) { navigation->pushViewController(std::make_shared<BaseHudViewController>(), true); }, "end %" },
        { "covered", [this](BaseHudViewController&) { advance(0.35); }, nullptr },
        { "back on top", [this](BaseHudViewController&) { navigation->popViewControllerAnimated(true); }, "begin %" },
        { "back on top, appeared", [this](BaseHudViewController&) { advance(0.35); }, nullptr },
        { "popped", [this](BaseHudViewController&) { navigation->popViewControllerAnimated(false); runPending(); }, "end %" },
    };
    const std::string pageNames[] = { "设置", "" };
    for (const auto& pageName : pageNames) {
        SCOPED_TRACE(pageName.empty() ? "no name" : pageName);
        auto page = std::make_shared<AnalyticsPageScreen>(pageName);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            // The log is shared and grows over the steps and both names, so only the lines past
            // this size belong to the step.
            const size_t before = kit::AnalyticsReporter::shared().log().size();
            step.act(*page);
            const auto log = kit::AnalyticsReporter::shared().log();
            std::vector<std::string> reported(log.begin() + static_cast<long>(before), log.end());
            std::vector<std::string> expected;
            if (step.line && !pageName.empty()) {
                std::string line = step.line;
                // Puts the name in place of the one character `%`: "begin %" becomes "begin 设置".
                expected.push_back(line.replace(line.find('%'), 1, pageName));
            }
            EXPECT_EQ(reported, expected);
        }
        EXPECT_EQ(page->analyticsPageName(), pageName);
        const size_t before = kit::AnalyticsReporter::shared().log().size();
        // Drops the test's own reference after the pop has already ended the page; a second "end"
        // on destruction would lengthen the log.
        page.reset();
        EXPECT_EQ(kit::AnalyticsReporter::shared().log().size(), before) << "the screen going away reports nothing";
        EXPECT_TRUE(kit::AnalyticsReporter::shared().openPages().empty());
    }
}

// The top view leaves 48 points free on either side: 320 - 96 = 224, 375 - 96 = 279 and 414 - 96 =
// 318.
TEST_F(BaseHudViewControllerTest, TheNavigationBarHasTheAppsLookAndItsTopView)
{
    struct Case {
        kit::Size screen;
        double topWidth;
    };
    for (const auto& c : std::vector<Case> { { { 320, 480 }, 224 }, { { 375, 667 }, 279 }, { { 414, 736 }, 318 } }) {
        // The screen size is set before the navigation controller is made, as the width of the top
        // view follows from it.
        useScreen(c.screen);
        auto nav = std::make_shared<BaseNavigationController>(std::make_shared<BaseHudViewController>());
        window->setRootViewController(nav);
        runPending();
        auto& bar = nav->navigationBar();
        EXPECT_FALSE(bar.isTranslucent());
        EXPECT_EQ(bar.barTintColor(), kit::Color::colorWithHexRGB("087F5C"));
        EXPECT_EQ(bar.titleTextAttributes().font, kit::Font::boldSystemFontOfSize(17));
        EXPECT_EQ(bar.titleTextAttributes().color, kit::Color::colorWithHexRGB("E2E2E2"));
        EXPECT_TRUE(bar.backgroundView()->subviews().front()->isHidden());
        kit::View* top = BaseNavigationController::topView(bar);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->tag(), BaseNavigationController::TopViewTag);
        EXPECT_EQ(top->frame(), (kit::Rect { 48, 0, c.topWidth, 44 }));
    }
}

}
}
