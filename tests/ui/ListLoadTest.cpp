/*
 * Checks the success and failure handlers that listLoadHandlers builds for a list screen, without
 * any network. Starting a load on the test screen only records the handlers and an operation; the
 * test then calls one of them with a chosen answer and looks at the rows, the empty view and the
 * notice. One test walks through a table of first-page and load-more answers, the other calls the
 * handlers after their screen is gone.
 */
#include "kit/base/Localization.h"
#include "kit/net/HttpOperation.h"
#include "kit/ui/Label.h"
#include "tests/support/ScreenTest.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/DataEmptyView.h"

#include <gtest/gtest.h>

#include <utility>

namespace uitest {
namespace {

// The answer of one page: how many rows it brings.
struct Page {
    long rows = 0;
};

// A list that takes its request's handlers from listLoadHandlers; the test plays the request and
// calls them by hand.
class HandlerListScreen : public BaseTableViewRefreshController {
public:
    explicit HandlerListScreen(bool notice) { setShowsFirstPageFailureNotice(notice); }

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion completion) override { return load(FirstPage, std::move(completion)); }
    // Load-more asks for the second page each time, which is enough because a case runs at most
    // one.
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion completion) override { return load(FirstPage + 1, std::move(completion)); }
    long numberOfSectionsInTableView(kit::TableView&) override { return rows > 0 ? 1 : 0; }
    long numberOfRowsInSection(kit::TableView&, long) override { return rows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return std::make_shared<kit::TableViewCell>(); }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 60; }

    void didLoadPage(uint64_t page, const Page& answer)
    {
        // The first page replaces the rows and a later one adds to them: 2 rows followed by an
        // answer of 3 make 5.
        rows = page == FirstPage ? answer.rows : rows + answer.rows;
        tableView().reloadData();
    }
    // Needs a load started before, as load() fills in both the handlers and the operation. A null
    // answer stands for a success that brought no model.
    void succeed(std::shared_ptr<Page> answer) { handlers.success(operation, answer); }
    void fail(const RequestOutcome& outcome) { handlers.failure(operation, outcome); }

    long rows = 0;
    ListLoadHandlers<Page> handlers;
    std::shared_ptr<kit::HttpOperation> operation;

private:
    std::shared_ptr<kit::HttpOperation> load(uint64_t page, LoadCompletion completion)
    {
        // The operation carries no request and is not started here; it only gives the base and the
        // handlers something to refer to.
        operation = kit::HttpOperation::create({}, nullptr, nullptr, nullptr);
        // Each load overwrites the handlers, so succeed() and fail() play the answer of the latest
        // one.
        handlers = listLoadHandlers<HandlerListScreen, Page>(page, std::move(completion), &HandlerListScreen::didLoadPage);
        return operation;
    }
};

class ListLoadTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The handlers a running request would hold.
        if (screen)
            screen->handlers = {};
        ScreenTest::TearDown();
    }

    std::shared_ptr<HandlerListScreen> screen;
};

TEST_F(ListLoadTest, TheHandlersStoreThePageShowTheNoticeAsAskedAndTheBaseDecidesTheEmptyView)
{
    enum class Reply {
        Rows,
        Empty,
        NoModel,
        Failed,
    };
    struct Case {
        const char* name;
        bool notice;
        // -1: the answer is the first page's; else the rows the first page brought before a
        // load-more that gets the answer.
        long before;
        Reply reply;
        long rows;
        bool emptyShows;
        // The empty view's label, when it shows.
        const char* emptyText;
        bool hudShowsError;
    };
    // The notice setting matters only for a failed first page; a failed load-more shows its error
    // even with the setting off. After an empty first page, a failed load-more leaves the empty
    // view with its ordinary title, not the failure text.
    const Case cases[] = {
        { "first page with rows, notice on", true, -1, Reply::Rows, 3, false, "", false },
        { "first page with rows, notice off", false, -1, Reply::Rows, 3, false, "", false },
        { "empty first page", true, -1, Reply::Empty, 0, true, "暂无数据", false },
        { "first page without a model", true, -1, Reply::NoModel, 0, true, "暂无数据", false },
        { "failed first page, notice on", true, -1, Reply::Failed, 0, true, "request_failed", true },
        { "failed first page, notice off", false, -1, Reply::Failed, 0, true, "request_failed", false },
        { "load-more with rows after an empty first page", false, 0, Reply::Rows, 3, false, "", false },
        { "empty load-more after an empty first page", false, 0, Reply::Empty, 0, true, "暂无数据", false },
        { "failed load-more after an empty first page", false, 0, Reply::Failed, 0, true, "暂无数据", true },
        { "load-more with rows", true, 2, Reply::Rows, 5, false, "", false },
        { "empty load-more", true, 2, Reply::Empty, 2, false, "", false },
        { "failed load-more, notice off", false, 2, Reply::Failed, 2, false, "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen = std::make_shared<HandlerListScreen>(c.notice);
        show(screen);
        screen->dataEmptyView()->setTitle("暂无数据");
        screen->beginRefresh();
        // With -1 the first load is still open and receives the reply below. With 0 or more it is
        // answered here, given time to finish, and the reply then goes to the load-more.
        if (c.before >= 0) {
            screen->succeed(std::make_shared<Page>(Page { c.before }));
            advance(3);
            screen->beginLoading();
        }
        std::optional<RequestOutcome> completed;
        switch (c.reply) {
        case Reply::Rows:
            screen->succeed(std::make_shared<Page>(Page { 3 }));
            break;
        case Reply::Empty:
            screen->succeed(std::make_shared<Page>(Page {}));
            break;
        case Reply::NoModel:
            screen->succeed(nullptr);
            break;
        case Reply::Failed:
            // The message is what the notice shows, while the empty view shows the localized
            // request_failed text, so the two can be told apart.
            screen->fail(RequestOutcome::failed(kit::Error { "RequestionErrorDomain", 11, "请求失败" }));
            break;
        }
        // Read before time moves on, because a notice goes away by itself after a while.
        EXPECT_EQ(hudText(*screen), c.hudShowsError ? "请求失败" : "");
        advance(3);
        EXPECT_EQ(screen->rows, c.rows);
        EXPECT_EQ(screen->dataEmptyView()->isHidden(), !c.emptyShows);
        if (c.emptyShows) {
            // request_failed in the table is a localization key and is looked up; other texts are
            // compared as they stand.
            const std::string expected = std::string(c.emptyText) == "request_failed" ? kit::localizedString("request_failed") : c.emptyText;
            EXPECT_EQ(screen->dataEmptyView()->titleLabel().text().value_or(""), expected);
        }
        // Lets go of this case's completion before the next case replaces the screen.
        screen->handlers = {};
    }
}

// A screen that is left goes at once: the handlers its request still holds keep it no longer, and
// what they bring later finds nobody.
TEST_F(ListLoadTest, TheHandlersOfAScreenThatIsLeftHoldItNotAndDoNothing)
{
    // Both handlers are tried, since each one has to cope with a missing screen on its own.
    for (bool succeeds : { true, false }) {
        SCOPED_TRACE(succeeds ? "answered" : "failed");
        screen = std::make_shared<HandlerListScreen>(true);
        show(screen);
        screen->beginRefresh();
        // The request holds its handlers; the screen keeps none of them.
        auto running = std::exchange(screen->handlers, {});
        // Kept separately because the handlers are called with it after the screen, which also
        // held it, is gone.
        auto operation = screen->operation;
        std::weak_ptr<HandlerListScreen> left = screen;
        screen.reset();
        // The window's root is the other owner the test knows of. Once it is cleared and pending
        // work has run, a screen still alive would mean that the handlers in running hold it.
        window->setRootViewController(nullptr);
        runPending();
        EXPECT_TRUE(left.expired());
        if (succeeds)
            running.success(operation, std::make_shared<Page>(Page { 3 }));
        else
            running.failure(operation, RequestOutcome::failed(kit::Error { "RequestionErrorDomain", 11, "请求失败" }));
        advance(3);
        // The failure would have shown this message on a live screen with the notice on; here
        // nothing may appear.
        EXPECT_FALSE(shows("请求失败"));
    }
}

}
}
