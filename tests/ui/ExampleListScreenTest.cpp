#include "kit/base/Localization.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/ExampleNewsListViewController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/RefreshView.h"

#include <optional>
#include <string>
#include <string_view>

namespace uitest {
namespace {

using Answer = kit::ScriptedTransport::Answer;

// The answers of "example/news" are files under tests/data/answers/example/: news.json (page 1 of
// 2: Alpha, Beta) answers every call the test says nothing about; the variants are
// @refreshed (Gamma, Delta), @stale (First, Page), @fresh (Second, Page), @page1of3 (Alpha, Beta of
// three), @page2of3 (Gamma) and @empty (no news at all).
Answer news(std::string_view variant)
{
    return Answer::file("example/news@" + std::string(variant));
}

class ExampleListScreenTest : public testsupport::ScreenTest {
protected:
    // Shows the list and lets its first load (answered with `first`, else news.json) end.
    void open(std::optional<Answer> first = std::nullopt)
    {
        if (first)
            transport->on("example/news", std::move(*first));
        screen = std::make_shared<ExampleNewsListViewController>();
        show(screen);
        settle();
        // The header rests 0.25 s after the load.
        advance(0.5);
    }
    RefreshTableView& table() { return screen->tableView(); }

    std::shared_ptr<ExampleNewsListViewController> screen;
};

TEST_F(ExampleListScreenTest, FirstLoadShowsTheSpinnerThenTheRows)
{
    transport->on("example/news", Answer::file("example/news").after(1));
    screen = std::make_shared<ExampleNewsListViewController>();
    show(screen);
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_TRUE(screen->loadingView()->circleProgressView().isAnimating());
    EXPECT_EQ(transport->callCount(), 1u);
    EXPECT_NE(transport->lastCall().url().find("v2/example/news?page=1&per_page=2"), std::string::npos) << transport->lastCall().url();

    advance(1);
    settle();
    EXPECT_TRUE(shows("Alpha"));
    EXPECT_TRUE(shows("Beta"));
    EXPECT_TRUE(screen->loadingView()->isHidden());
    EXPECT_TRUE(screen->dataEmptyView()->isHidden());
    EXPECT_TRUE(table().isScrollEnabled());
}

TEST_F(ExampleListScreenTest, APullBeyondTheHeaderRefreshesAndTheAnswerFillsTheTable)
{
    open();
    transport->on("example/news", news("refreshed"));

    // The header is 45 points high on this screen: a pull of 46 arms it.
    table().beginDragging();
    table().dragBy({ 0, 46 });
    EXPECT_EQ(table().refreshView().status(), RefreshStatusView::Armed);
    table().endDragging();
    EXPECT_EQ(table().refreshView().status(), RefreshStatusView::Busy);
    EXPECT_TRUE(table().refreshView().indicator().isAnimating());
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, -45 }));
    EXPECT_EQ(transport->callCount(), 2u);

    settle();
    EXPECT_TRUE(shows("Gamma"));
    EXPECT_FALSE(shows("Alpha"));
    EXPECT_EQ(table().contentOffset(), (kit::Point { 0, 0 }));
    EXPECT_EQ(table().refreshView().status(), RefreshStatusView::Busy);
    advance(0.25);
    EXPECT_EQ(table().refreshView().status(), RefreshStatusView::Idle);
    EXPECT_FALSE(table().refreshView().indicator().isAnimating());
}

TEST_F(ExampleListScreenTest, ASecondRefreshCancelsTheFirstAndOnlyItsAnswerCounts)
{
    open(Answer::silence());
    ASSERT_EQ(transport->callCount(), 1u);
    transport->on("example/news", news("fresh"));
    screen->beginRefresh();
    EXPECT_TRUE(transport->call(0).cancelled);

    // The first call's answer comes after all; its load was replaced and changes nothing.
    transport->respond(0, news("stale"));
    settle();
    EXPECT_TRUE(shows("Second"));
    EXPECT_FALSE(shows("First"));
    EXPECT_EQ(screen->news().size(), 2u);
}

TEST_F(ExampleListScreenTest, LoadMoreAtTheBottomAppendsAPageAndStopsWhenThereIsNoMore)
{
    open(news("page1of3"));
    transport->on("example/news", news("page2of3"));

    // The content is shorter than the table: the footer sits at the table's bottom edge and arms
    // once pulled more than its own height past it.
    EXPECT_EQ(table().loadingView().frame().y(), table().frame().height());
    table().beginDragging();
    table().dragBy({ 0, -45 });
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Idle);
    table().dragBy({ 0, -1 });
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Armed);
    table().endDragging();
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Busy);
    EXPECT_NE(transport->lastCall().url().find("page=2&"), std::string::npos) << transport->lastCall().url();

    settle();
    EXPECT_TRUE(shows("Gamma"));
    EXPECT_EQ(screen->news().size(), 3u);
    advance(0.25);
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Idle);

    // All three are here: the footer is no longer offered.
    size_t calls = transport->callCount();
    pull(table(), -60);
    settle();
    EXPECT_TRUE(table().loadingView().isHidden());
    EXPECT_EQ(transport->callCount(), calls);
}

TEST_F(ExampleListScreenTest, TheEmptyViewShowsTheNoNetworkAndFailureTexts)
{
    reachable = false;
    monitor->refresh();
    open(Answer::failure(kit::URLError::CannotConnectToHost));
    EXPECT_EQ(transport->callCount(), 0u);
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("no_internet")));

    reachable = true;
    monitor->refresh();
    EXPECT_TRUE(kit::ViewQuery::tap(screen->dataEmptyView()->refreshButton()));
    settle();
    EXPECT_EQ(transport->callCount(), 1u);
    EXPECT_TRUE(shows(kit::localizedString("request_failed")));
    EXPECT_EQ(screen->dataEmptyView()->title(), "暂无动态");
    advance(0.5);

    transport->on("example/news", news("empty"));
    EXPECT_TRUE(kit::ViewQuery::tap(screen->dataEmptyView()->refreshButton()));
    settle();
    EXPECT_TRUE(shows("暂无动态"));
    EXPECT_FALSE(table().isScrollEnabled());
}

TEST_F(ExampleListScreenTest, AFailedLoadMoreIsShownAsAFailure)
{
    open(news("page1of3"));
    transport->on("example/news", Answer::failure(kit::URLError::NotConnectedToInternet));
    pull(table(), -46);
    settle();
    ASSERT_TRUE(screen->hud());
    EXPECT_TRUE(shows(kit::localizedString("no_internet")));
    // Beside the table, not in its scrolling content, over the table's area.
    EXPECT_EQ(screen->hud()->superview(), table().superview());
    EXPECT_EQ(screen->hud()->frame(), table().frame());
    EXPECT_EQ(screen->news().size(), 2u);
    advance(2.5);
    EXPECT_FALSE(screen->hud());
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Idle);
}

TEST_F(ExampleListScreenTest, ARefreshDuringALoadMoreLeavesTheFooterUsable)
{
    open(news("page1of3"));
    transport->on("example/news", Answer::silence());
    pull(table(), -46);
    ASSERT_EQ(table().loadingView().status(), RefreshStatusView::Busy);

    transport->on("example/news", news("page1of3"));
    screen->beginRefresh();
    EXPECT_TRUE(transport->call(1).cancelled);
    EXPECT_EQ(table().loadingView().status(), RefreshStatusView::Idle);
    settle();
    advance(1);

    transport->on("example/news", news("page2of3"));
    pull(table(), -46);
    settle();
    EXPECT_TRUE(shows("Gamma"));
}

}
}
