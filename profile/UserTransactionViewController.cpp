#include "profile/UserTransactionViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "profile/UserTransactionTableViewCell.h"
#include "service/models/ResUserTransactionList.h"
#include "service/requests/ReqUserTransactions.h"
#include "ui/ColorAdditional.h"

namespace {

constexpr uint64_t UserTransactionFirstPage = 1;

}

UserTransactionViewController::UserTransactionViewController(kit::TableViewStyle style)
    : BaseTableViewRefreshController(style)
{
}

void UserTransactionViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setTitle(kit::localizedString("transaction"));
    m_pageNumber = UserTransactionFirstPage;
    view()->setBackgroundColor(kit::Color::clearColor());
    dataEmptyView()->setTitle(kit::localizedString("no_transaction"));
    auto& table = tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    setIsMoveRefreshViewToBelow(false);
    table.registerClass<UserTransactionTableViewCell>(CellIdentifier);
    // The first load holds the screen until it starts.
    auto self = sharedAs<UserTransactionViewController>();
    kit::RunLoop::main().afterDelay(FirstLoadDelay, [self] { self->beginRefresh(); });
}

void UserTransactionViewController::viewDidLayoutSubviews()
{
    BaseTableViewRefreshController::viewDidLayoutSubviews();
    tableView().setSeparatorInset({});
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqUserTransactions>();
    request->setPageNumber(page);
    auto self = sharedAs<UserTransactionViewController>();
    return request->request(
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResUserTransactionList>& list) {
            std::vector<std::shared_ptr<ResTransaction>> received;
            if (list && list->transactions())
                received = *list->transactions();
            if (page == UserTransactionFirstPage) {
                self->m_pageNumber = UserTransactionFirstPage + 1;
                self->m_transactions = std::move(received);
                self->m_hasMoreData = list && self->m_transactions.size() < list->totalCount();
            } else {
                const bool brought = !received.empty();
                self->m_transactions.insert(self->m_transactions.end(), received.begin(), received.end());
                if (brought)
                    ++self->m_pageNumber;
                self->m_hasMoreData = brought;
            }
            self->tableView().reloadData();
            completion(operation, RequestOutcome::succeeded());
        },
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            // The base shows a failed load-more's error itself.
            if (page == UserTransactionFirstPage)
                self->sharedHudWithError(outcome, [] {});
            completion(operation, outcome);
        });
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(UserTransactionFirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pageNumber, std::move(completion));
}

bool UserTransactionViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_hasMoreData;
}

long UserTransactionViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_transactions.empty() ? 0 : 1;
}

long UserTransactionViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_transactions.size());
}

std::shared_ptr<kit::TableViewCell> UserTransactionViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<UserTransactionTableViewCell>(CellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    if (cell && row < m_transactions.size() && m_transactions[row])
        cell->setTransaction(*m_transactions[row]);
    return cell;
}

double UserTransactionViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

void UserTransactionViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
}
