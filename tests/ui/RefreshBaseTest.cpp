/*
 * Checks how a refreshing list moves between resting, armed and busy, and when its spinner,
 * header, footer and empty view show. The test screen hands out an operation for each load and
 * keeps the completion, so a test decides when a load ends, with what outcome and in what order.
 * The usual path is open, which ends a first load, then a pull or a direct begin, then finish,
 * then advance for the steps that follow an answer. Since open already made one refresh, later
 * counts start from one. The last tests cover the delayed first load and screens released while
 * work is outstanding.
 */
#include "kit/net/HttpOperation.h"
#include "kit/ui/NavigationController.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/CircleProgressViewTestApi.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshView.h"

#include <utility>

namespace uitest {
namespace {

// A list whose loads the test ends by hand: each load returns a new operation (never sent) and
// keeps its completion.
class ManualListScreen : public BaseTableViewRefreshController {
public:
    // Pairs a load's operation with the completion the base gave for it. finish passes that same
    // operation back, which is how the base can tell the current load from a replaced one.
    struct Load {
        std::shared_ptr<kit::HttpOperation> operation;
        LoadCompletion completion;
        void finish(const RequestOutcome& outcome = RequestOutcome::succeeded()) const { completion(operation, outcome); }
    };

    // Returns the very operation it stores, so a test can compare it with the screen's current one
    // or see that it was cancelled.
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion completion) override
    {
        refreshes.push_back({ kit::HttpOperation::create({}, nullptr, nullptr, nullptr), std::move(completion) });
        return refreshes.back().operation;
    }
    // Kept apart from the refreshes, so the size of either vector tells how many loads of that
    // kind were started.
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion completion) override
    {
        loadMores.push_back({ kit::HttpOperation::create({}, nullptr, nullptr, nullptr), std::move(completion) });
        return loadMores.back().operation;
    }
    // The base's own conditions still hold; `more` can only forbid a load, never force one.
    bool canLoading() override { return BaseTableViewRefreshController::canLoading() && more; }
    long numberOfSectionsInTableView(kit::TableView&) override { return static_cast<long>(rows.size()); }
    long numberOfRowsInSection(kit::TableView&, long section) override { return rows[static_cast<size_t>(section)]; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return std::make_shared<kit::TableViewCell>(); }
    // The fixed height makes offsets predictable: 10 rows are 600 points of content.
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 60; }

    // The reload keeps the table in step with the vector. A test that assigns `rows` directly
    // skips it.
    void setRows(std::vector<long> r)
    {
        rows = std::move(r);
        tableView().reloadData();
    }

    // One section without rows by default, so a new screen starts without data.
    std::vector<long> rows { 0 };
    bool more = true;
    // In the order the loads were started: back() is the latest, and replaced loads stay reachable
    // by index.
    std::vector<Load> refreshes;
    std::vector<Load> loadMores;
};

// A list that begins its first refresh through the base's delayed first load, as the app's lists
// do; `started` counts its refreshes and outlives it.
class DelayedFirstLoadScreen : public ManualListScreen {
public:
    explicit DelayedFirstLoadScreen(std::shared_ptr<int> started)
        : m_started(std::move(started))
    {
    }
    void viewDidLoad() override
    {
        ManualListScreen::viewDidLoad();
        beginFirstRefreshAfterDelay();
    }
    // Counts the refresh and then lets the parent class record it, so a test can still end it
    // through `refreshes`.
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion completion) override
    {
        ++*m_started;
        return ManualListScreen::dataSourceRefreshWithCompletion(std::move(completion));
    }

private:
    // Shared with the test, which reads the count after the screen is gone.
    std::shared_ptr<int> m_started;
};

// Holds the screen under test and short names for its parts. Those accessors dereference `screen`,
// so a test must create it first, usually with open.
class RefreshBaseTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The completions a running load would hold.
        if (screen) {
            screen->refreshes.clear();
            screen->loadMores.clear();
        }
        ScreenTest::TearDown();
    }
    // The list in the window, its first load ended with `rows` and the header at rest.
    void open(std::vector<long> rows)
    {
        screen = std::make_shared<ManualListScreen>();
        show(screen);
        // The refresh begins while the list is still empty, which makes it a first load. The rows
        // must be in place before it finishes, because the answer decides whether the empty view
        // shows. The second that follows leaves room for all the steps after an answer.
        screen->beginRefresh();
        screen->setRows(std::move(rows));
        screen->refreshes.back().finish();
        advance(1);
    }
    RefreshTableView& table() { return screen->tableView(); }
    RefreshView& header() { return table().refreshView(); }
    // The table's loadingView is the load-more footer; the screen has a loadingView of its own,
    // which is the spinner over the whole list.
    LoadMoreView& footer() { return table().loadingView(); }

    std::shared_ptr<ManualListScreen> screen;
};

TEST_F(RefreshBaseTest, HeaderAndFooterGeometryFollowsTheScreenAndTheFlag)
{
    // The height holds for header and footer alike. With the flag set, the 30-point ring keeps the
    // same gap to the content in both: in a height of 45 the header's ring ends at 40, 5 from its
    // lower edge, and the footer's starts at 5.
    struct Case {
        kit::Size screen;
        bool moved;
        double height;
        double headerRing;
        double footerRing;
    };
    for (const auto& c : std::vector<Case> {
             { { 320, 480 }, true, 45, 10, 5 },
             { { 320, 568 }, true, 45, 10, 5 },
             { { 375, 667 }, true, 42.5, 10, 2.5 },
             { { 414, 736 }, true, 42.5, 10, 2.5 },
             { { 375, 667 }, false, 50, 10, 10 },
             { { 320, 480 }, false, 50, 10, 10 },
         }) {
        useScreen(c.screen);
        SCOPED_TRACE(kit::toString(c.screen));
        // The view is 300 wide, so a 30-point ring centred in it starts at x 135.
        auto scroll = std::make_shared<RefreshScrollView>(kit::Rect { 0, 0, 300, 400 });
        scroll->setIsMoveRefreshViewToBelow(c.moved);
        scroll->setContentSize({ 300, 250 });
        // Header and footer are placed during layout, so it has to run before their frames are
        // read.
        scroll->layoutIfNeeded();
        EXPECT_EQ(scroll->refreshView().frame(), (kit::Rect { 0, -c.height, 300, c.height }));
        // Content shorter than the view: the footer at the view's bottom edge.
        EXPECT_EQ(scroll->loadingView().frame(), (kit::Rect { 0, 400, 300, c.height }));
        EXPECT_EQ(scroll->refreshView().indicator().frame(), (kit::Rect { 135, c.headerRing, 30, 30 }));
        EXPECT_EQ(scroll->loadingView().indicator().frame(), (kit::Rect { 135, c.footerRing, 30, 30 }));
        // Content taller than the 400-point view pushes the footer down to the content's end.
        scroll->setContentSize({ 300, 900 });
        scroll->layoutIfNeeded();
        EXPECT_EQ(scroll->loadingView().frame().y(), 900);
    }
}

TEST_F(RefreshBaseTest, TheScreenSetsTheFlagAndMakesTheSpinnerAndTheEmptyView)
{
    screen = std::make_shared<ManualListScreen>();
    show(screen);
    EXPECT_TRUE(screen->isMoveRefreshViewToBelow());
    // The flag must arrive at the screen, the table and the header, as each keeps an answer of its
    // own.
    EXPECT_TRUE(table().isMoveRefreshViewToBelow());
    EXPECT_TRUE(header().isMoveRefreshViewToBelow());
    // At rest the header hides its ring while the footer shows it.
    EXPECT_TRUE(header().indicator().isHidden());
    EXPECT_FALSE(footer().indicator().isHidden());
    EXPECT_EQ(screen->loadingView()->frame(), table().bounds());
    EXPECT_EQ(screen->dataEmptyView()->frame(), table().bounds());
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    EXPECT_EQ(table().separatorStyle(), kit::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table().tableFooterView()->frame().height(), 0);
}

TEST_F(RefreshBaseTest, AFirstLoadShowsTheSpinnerAllowsNoPullAndEndsInTheEmptyViewAtOnce)
{
    screen = std::make_shared<ManualListScreen>();
    show(screen);
    screen->beginRefresh();
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_TRUE(CircleProgressViewTestApi(screen->loadingView()->circleProgressView()).isAnimating());
    // The header counts as busy although the spinner stands in for it on an empty list.
    EXPECT_EQ(header().status(), RefreshStatusView::Busy);

    // 80 points would be more than enough to arm the 45-point header; during a first load the
    // header stays hidden and no second refresh begins.
    pull(table(), 80);
    EXPECT_TRUE(header().isHidden());
    EXPECT_EQ(screen->refreshes.size(), 1u);

    screen->dataEmptyView()->setTitle("暂无比赛");
    // No time passes between the answer and the checks: with no visible header to put away, the
    // empty view comes at once.
    screen->refreshes.back().finish();
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
    EXPECT_EQ(screen->dataEmptyView()->titleLabel().text(), "暂无比赛");
    // The table does not scroll while the empty view covers it.
    EXPECT_FALSE(table().isScrollEnabled());
    EXPECT_TRUE(screen->loadingView()->isHidden());
}

TEST_F(RefreshBaseTest, ARefreshWithDataShowsTheHeaderAndDecidesTheEmptyViewAfterwards)
{
    open({ 3 });
    screen->beginRefresh();
    // With rows on show the list moves down by the header's height of 45 instead of showing the
    // spinner.
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, -45 }));
    EXPECT_EQ(header().status(), RefreshStatusView::Busy);
    EXPECT_TRUE(CircleProgressViewTestApi(header().indicator()).isAnimating());
    EXPECT_FALSE(header().indicator().isHidden());
    EXPECT_TRUE(screen->loadingView()->isHidden());

    // The list came back empty.
    screen->setRows({ 0 });
    screen->refreshes.back().finish();
    // The offset goes back at once, but the header needs 0.25 seconds to rest and the empty view
    // waits another 0.1, so it does not appear over a header still closing.
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 0 }));
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    advance(0.25);
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    EXPECT_FALSE(CircleProgressViewTestApi(header().indicator()).isAnimating());
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    advance(0.1);
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
}

TEST_F(RefreshBaseTest, OnlyTheCurrentLoadsCompletionCountsOneWithoutOperationAlways)
{
    open({ 3 });
    // With the load made by open these are refreshes 1 and 2. Starting the second cancels the
    // first and takes its place as the current operation.
    screen->beginRefresh();
    screen->beginRefresh();
    ASSERT_EQ(screen->refreshes.size(), 3u);
    EXPECT_TRUE(screen->refreshes[1].operation->isCancelled());
    EXPECT_EQ(screen->operation(), screen->refreshes[2].operation);

    // The replaced load answers after all: ignored.
    screen->setRows({ 0 });
    // The rows were emptied first, so an answer wrongly accepted would close the header and bring
    // up the empty view.
    screen->refreshes[1].finish(RequestOutcome::failed(kit::Error { "RequestionErrorDomain", 11, "请求失败" }));
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, -45 }));
    advance(1);
    EXPECT_EQ(header().status(), RefreshStatusView::Busy);
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());

    // A completion naming no operation is accepted.
    screen->refreshes[1].completion(nullptr, RequestOutcome::succeeded());
    advance(1);
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
}

TEST_F(RefreshBaseTest, PullingExactlyToTheHeaderArmsNothingAndAnyFurtherPullDoes)
{
    open({ 3 });
    table().beginDragging();
    table().dragBy({ 0, 20 });
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    // The progress is the share of the 45-point header pulled into view, about 0.44 here.
    EXPECT_NEAR(header().progress(), 20.0 / 45, 1e-9);
    // 20 + 25 is exactly the header's height, which is not yet enough.
    table().dragBy({ 0, 25 });
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    // At 45.5 the header is armed, and one point back, at 44.5, it rests again: arming follows the
    // finger in both directions until the release.
    table().dragBy({ 0, 0.5 });
    EXPECT_EQ(header().status(), RefreshStatusView::Armed);
    table().dragBy({ 0, -1 });
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    table().endDragging();
    // The one refresh counted is the one made by open.
    EXPECT_EQ(screen->refreshes.size(), 1u);
}

TEST_F(RefreshBaseTest, ReleasingAnArmedHeaderOrFooterWhileTheOtherIsBusyStartsNothing)
{
    open({ 3 });
    // A negative pull drags the list up. One point more than the footer's 45 is enough to arm it,
    // and the release starts the load.
    pull(table(), -46);
    ASSERT_EQ(footer().status(), RefreshStatusView::Busy);
    ASSERT_EQ(screen->loadMores.size(), 1u);
    // Far past the header's height, so only the running load-more can be what stops a refresh.
    pull(table(), 200);
    EXPECT_EQ(screen->refreshes.size(), 1u);
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);

    // The load-more has to end and settle before the roles are swapped and a refresh blocks the
    // footer.
    screen->loadMores.back().finish();
    advance(1);
    screen->beginRefresh();
    ASSERT_EQ(header().status(), RefreshStatusView::Busy);
    // The list starts at offset -45 because of the busy header, so the drag is long enough to pass
    // the footer all the same.
    pull(table(), -300);
    EXPECT_EQ(screen->loadMores.size(), 1u);
}

TEST_F(RefreshBaseTest, ALoadMoreThatAddsNoRowScrollsTheLastRowBackToTheBottomEdge)
{
    // 10 rows of 60 in a table of 504: the end of the content rests at offset 96.
    open({ 10 });
    table().setContentOffset({ 0, 96 });
    pull(table(), -46);
    ASSERT_EQ(footer().status(), RefreshStatusView::Busy);
    // The footer's 45 points are added to the resting offset: 96 + 45.
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 141 }));
    screen->loadMores.back().finish();
    // Without new rows the footer's space is given back at once, so the last row meets the bottom
    // edge again.
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 96 }));
    advance(0.25);
    EXPECT_EQ(footer().status(), RefreshStatusView::Idle);
    EXPECT_TRUE(footer().indicator().isHidden());

    // Rows added: the offset stays.
    pull(table(), -46);
    // 12 rows are 720 points, whose end rests at 720 - 504 = 216. Offset 141 is therefore valid,
    // and the new rows simply follow below.
    screen->setRows({ 12 });
    screen->loadMores.back().finish();
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 141 }));
}

TEST_F(RefreshBaseTest, AnEmptyTableBeforeAndAfterALoadMoreDoesNotScroll)
{
    open({ 0, 0 });
    screen->setRows({ 0, 0 });
    // Ending the first load without rows brought up the empty view, which switched scrolling off.
    table().setScrollEnabled(true);
    screen->beginLoading();
    // An offset the code would not choose by itself, so any scrolling after the answer would show.
    // There is no last row to scroll to, before or after.
    table().setContentOffset({ 0, 30 });
    screen->loadMores.back().finish();
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 30 }));
}

TEST_F(RefreshBaseTest, TablesWithoutRowsOrSectionsHaveNoData)
{
    struct Case {
        std::vector<long> rows;
        bool hasData;
    };
    for (const auto& c : std::vector<Case> { { { 0, 0, 0 }, false }, { {}, false }, { { 0, 2 }, true } }) {
        // The screen is not put in a window; hasData is asked directly. In { 0, 2 } an empty first
        // section must not hide the rows of the second.
        screen = std::make_shared<ManualListScreen>();
        screen->rows = c.rows;
        EXPECT_EQ(screen->hasData(), c.hasData);
    }
    // A table with sections but no rows shows the empty view after a refresh.
    open({ 0, 0 });
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
}

// A data source of its own, as a list may give its table.
class RefreshBaseSectionsSource : public kit::TableViewDataSource {
public:
    long numberOfSectionsInTableView(kit::TableView&) override { return sections; }
    long numberOfRowsInSection(kit::TableView&, long) override { return rows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return std::make_shared<kit::TableViewCell>(); }
    long sections = 1;
    long rows = 0;
};

TEST_F(RefreshBaseTest, RowsAreCountedThroughTheTablesDataSource)
{
    struct Case {
        long sections;
        long rows;
        bool hasData;
    };
    // Both numbers matter: five rows in no section are no data, and neither are three sections
    // without rows.
    for (const auto& c : std::vector<Case> { { 2, 1, true }, { 0, 5, false }, { 3, 0, false } }) {
        screen = std::make_shared<ManualListScreen>();
        // The screen's own answers say the opposite of the source's.
        screen->rows = { c.hasData ? 0L : 4L };
        auto source = std::make_shared<RefreshBaseSectionsSource>();
        source->sections = c.sections;
        source->rows = c.rows;
        screen->tableView().setDataSource(source);
        EXPECT_EQ(screen->hasData(), c.hasData) << c.sections << " sections of " << c.rows;
    }
    // A table without a data source has no data.
    screen->tableView().setDataSource(std::weak_ptr<kit::TableViewDataSource> {});
    EXPECT_FALSE(screen->hasData());
}

TEST_F(RefreshBaseTest, TheEmptyViewsRefreshButtonWorksOnlyWhenNothingLoads)
{
    open({ 0 });
    auto& button = screen->dataEmptyView()->refreshButton();
    // A running load-more is enough to make the button do nothing; the single refresh is still the
    // one from open.
    screen->beginLoading();
    kit::ViewQuery::tap(button);
    EXPECT_EQ(screen->refreshes.size(), 1u);
    screen->loadMores.back().finish();
    // The footer must come to rest before the same tap may start a refresh.
    advance(1);
    kit::ViewQuery::tap(button);
    ASSERT_EQ(screen->refreshes.size(), 2u);
    // The refresh runs: the empty view hides behind the spinner, and a second tap does nothing.
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    // The tap's handler is called directly, because the empty view with its button is hidden now.
    // The running refresh must still block it.
    screen->refreshDataEmptyViewViewDidTappedToRefresh(*screen->dataEmptyView());
    EXPECT_EQ(screen->refreshes.size(), 2u);
}

TEST_F(RefreshBaseTest, ComingBackToAScreenStillRefreshingShowsTheHeaderAgain)
{
    open({ 3 });
    screen->beginRefresh();
    auto other = std::make_shared<BaseHudViewController>();
    screen->navigationController()->pushViewController(other, false);
    runPending();
    // Puts the content back at the top, so the -45 seen on return can only come from the screen
    // showing its busy header again. The ring must be turning again too.
    table().setContentOffset({ 0, 0 });
    screen->navigationController()->popViewControllerAnimated(false);
    runPending();
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, -45 }));
    EXPECT_TRUE(CircleProgressViewTestApi(header().indicator()).isAnimating());
}

TEST_F(RefreshBaseTest, WithoutNetworkARefreshStartsNothingAndAnArmedHeaderRestsAgain)
{
    open({ 3 });
    // Changing the flag is followed by a refresh of the monitor, so that the loss of network is
    // known before the pull.
    reachable = false;
    monitor->refresh();
    // 60 points pass the 45-point header and arm it, so the release does ask for a refresh.
    pull(table(), 60);
    EXPECT_EQ(screen->refreshes.size(), 1u);
    // The release lets the content go back inside its edges, and the header with it.
    EXPECT_EQ(header().status(), RefreshStatusView::Idle);
    // With data the empty view stays hidden; its label says why all the same.
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    EXPECT_EQ(screen->dataEmptyView()->titleLabel().text(), "网络连接失败，请检查网络设置");
}

TEST_F(RefreshBaseTest, TheGreyLookRecoloursTheRingsTheEmptyViewAndTheBackground)
{
    open({ 0 });
    // The normal look has a background view. The grey one removes it and uses a plain colour
    // instead.
    EXPECT_TRUE(table().backgroundView());
    screen->setIsGrayBackground(true);
    const auto grey = kit::Color::colorWithHexRGB("BEC3C5");
    EXPECT_FALSE(table().backgroundView());
    EXPECT_EQ(table().backgroundColor(), kit::Color::colorWithHexRGB("F0F3F5"));
    EXPECT_EQ(header().indicator().color(), grey);
    EXPECT_EQ(footer().indicator().color(), grey);
    EXPECT_EQ(screen->loadingView()->circleProgressView().color(), grey);
    EXPECT_EQ(screen->dataEmptyView()->titleLabel().textColor(), grey);
    auto& button = screen->dataEmptyView()->refreshButton();
    EXPECT_EQ(button.backgroundImageForState(kit::ControlStateNormal)->name(), "empty_refresh_gray_normal");
    // The selected state shares the normal picture, while the highlighted one does not take a grey
    // variant.
    EXPECT_EQ(button.backgroundImageForState(kit::ControlStateSelected)->name(), "empty_refresh_gray_normal");
    EXPECT_EQ(button.backgroundImageForState(kit::ControlStateHighlighted)->name(), "empty_refresh_click");
}

TEST_F(RefreshBaseTest, ThePlainBaseLoadsNothingForFourSeconds)
{
    // The base class is used without a list: its own refresh ends by itself after four seconds,
    // and its view is a scroll view instead of a table.
    auto plain = std::make_shared<BaseRefreshViewController>();
    show(plain);
    plain->dataEmptyView()->setTitle("暂无内容");
    plain->beginRefresh();
    EXPECT_FALSE(plain->loadingView()->isHidden());
    // Stops just short of four seconds, so an answer that came early would show the empty view
    // here.
    advance(3.9);
    EXPECT_TRUE(plain->dataEmptyView()->isHidden());
    advance(0.1);
    EXPECT_TRUE(plain->loadingView()->isHidden());
    EXPECT_FALSE(plain->dataEmptyView()->isHidden());
    EXPECT_TRUE(dynamic_cast<RefreshScrollView*>(plain->view().get()));
}

// The first load starts FirstLoadDelay after the view loaded, once; a screen that is left before
// then is gone at once, and nothing loads.
TEST_F(RefreshBaseTest, TheDelayedFirstLoadRefreshesOnceAfterTheDelayAndNotForAScreenLeftBefore)
{
    const std::pair<const char*, bool> cases[] = {
        { "kept", false },
        { "left before the delay", true },
    };
    for (const auto& [name, leftBefore] : cases) {
        SCOPED_TRACE(name);
        auto started = std::make_shared<int>(0);
        auto first = std::make_shared<DelayedFirstLoadScreen>(started);
        show(first);
        // Stops 0.05 seconds before the delay ends; the later step of 0.1 lands the same distance
        // past it.
        advance(BaseRefreshViewController::FirstLoadDelay - 0.05);
        EXPECT_EQ(*started, 0);
        // A weak pointer watches the screen without keeping it alive.
        std::weak_ptr<DelayedFirstLoadScreen> left = first;
        if (leftBefore) {
            // Both owners must let go, the test's pointer and the window. Anything still holding
            // the screen, such as the pending delay, would keep the weak pointer from expiring.
            first.reset();
            window->setRootViewController(nullptr);
            runPending();
            EXPECT_TRUE(left.expired());
        }
        advance(0.1);
        EXPECT_EQ(*started, leftBefore ? 0 : 1);
        if (first) {
            EXPECT_FALSE(first->loadingView()->isHidden());
            first->refreshes.back().finish();
        }
        // Four more delays pass, so a load that repeated itself, or one started for the lost
        // screen, would be counted.
        advance(BaseRefreshViewController::FirstLoadDelay * 4);
        EXPECT_EQ(*started, leftBefore ? 0 : 1);
        // The last reference goes before the surroundings are reset for the next case.
        first.reset();
        freshCase();
    }
}

// A screen that is left goes at once: neither a load still running (its request holds the
// completion) nor the steps due after a load hold it, and their completions find nobody.
TEST_F(RefreshBaseTest, AScreenThatIsLeftIsGoneAtOnceWhateverItsLoadsStillHaveToDo)
{
    enum class Left {
        DuringARefresh,
        DuringALoadMore,
        RightAfterARefresh,
    };
    const std::pair<const char*, Left> cases[] = {
        { "during a refresh", Left::DuringARefresh },
        { "during a load-more", Left::DuringALoadMore },
        { "right after a refresh", Left::RightAfterARefresh },
    };
    for (const auto& [name, when] : cases) {
        SCOPED_TRACE(name);
        open({ 30 });
        // This copy plays the part of the request, which holds its completion after the screen is
        // gone.
        ManualListScreen::Load running;
        if (when == Left::DuringALoadMore) {
            screen->beginLoading();
            running = screen->loadMores.back();
        } else {
            screen->beginRefresh();
            running = screen->refreshes.back();
            // The exchange empties `running` before the load is finished, so neither the operation
            // nor the completion is held afterwards. Only the steps due after the answer are then
            // left to hold the screen.
            if (when == Left::RightAfterARefresh)
                std::exchange(running, {}).finish();
        }
        // The screen's own lists hold copies of the loads; clearing them leaves `running` as the
        // test's only copy.
        screen->refreshes.clear();
        screen->loadMores.clear();
        std::weak_ptr<ManualListScreen> left = screen;
        screen.reset();
        window->setRootViewController(nullptr);
        runPending();
        EXPECT_TRUE(left.expired());
        // Only a load still running has an answer left to give. It fails with a text that would
        // appear if the late completion still found a screen to show it on.
        if (running.completion)
            running.finish(RequestOutcome::failed(kit::Error { "RequestionErrorDomain", 11, "请求失败" }));
        advance(1);
        EXPECT_FALSE(shows("请求失败"));
        freshCase();
    }
}

}
}
