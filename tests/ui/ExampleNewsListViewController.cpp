/*
 * Loads a news list two rows at a time and serves the rows to the table. Refresh and load-more
 * both go through loadPage, whose success handler lets didLoadPage store the answer before it runs
 * the completion. The rows, the page number and the has-more flag change together there, so the
 * next page asked for follows from the last answer stored.
 */
#include "tests/ui/ExampleNewsListViewController.h"

#include "service/models/ResNewsList.h"
#include "tests/ui/ReqExampleNewsList.h"

namespace {

// Layout and paging.
constexpr double RowHeight = 60;
constexpr uint64_t PageSize = 2;

}

void ExampleNewsListViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setTitle("动态");
    dataEmptyView()->setTitle("暂无动态");
    tableView().registerClass<kit::TableViewCell>(CellIdentifier);
}

void ExampleNewsListViewController::viewDidAppear(bool animated)
{
    BaseTableViewRefreshController::viewDidAppear(animated);
    // The screen can appear more than once, for instance when a covering screen closes; the flag
    // limits the automatic load to the first time.
    if (!m_appeared) {
        m_appeared = true;
        beginRefresh();
    }
}

std::shared_ptr<kit::HttpOperation> ExampleNewsListViewController::loadPage(unsigned long page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqExampleNewsList>();
    request->setPageNumber(page);
    request->setPerPageCount(PageSize);
    // A list load holds the screen until its request ends.
    auto self = sharedAs<ExampleNewsListViewController>();
    // The completion is used twice, inside the success handler and as the failure handler, so it
    // is copied and not moved.
    return request->request(
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResNewsList>& list) {
            self->didLoadPage(page, list);
            completion(operation, RequestOutcome::succeeded());
        },
        completion);
}

void ExampleNewsListViewController::didLoadPage(unsigned long page, const std::shared_ptr<ResNewsList>& list)
{
    if (page == 1)
        m_news.clear();
    if (list && list->news())
        m_news.insert(m_news.end(), list->news()->begin(), list->news()->end());
    m_page = page;
    // With a total of 3, page 1 leaves 2 rows and 2 < 3 offers another page; page 2 makes it 3 and
    // the offer ends. An answer without a model ends it too.
    m_hasMore = list && m_news.size() < list->totalCount();
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> ExampleNewsListViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> ExampleNewsListViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // m_page moves only when an answer is stored, so a failed load-more asks for the same page
    // next time.
    return loadPage(m_page + 1, std::move(completion));
}

bool ExampleNewsListViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_hasMore;
}

long ExampleNewsListViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_news.size());
}

std::shared_ptr<kit::TableViewCell> ExampleNewsListViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(CellIdentifier, indexPath);
    cell->textLabel()->setText(m_news[static_cast<size_t>(indexPath.row)]->title());
    return cell;
}

double ExampleNewsListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}
