/*
 * Loads the coin transactions page by page and shows them in one section of fixed-height rows.
 * Pull refresh and load-more both go through loadPage and differ only in the page number they
 * pass. A successful answer ends in didLoadPage, which updates the rows, the next page number and
 * the more-data flag before it reloads the table. canLoading then reads that flag, so the state
 * left by one answer decides whether another page can be asked for.
 */
#include "profile/UserTransactionViewController.h"

#include "kit/base/Localization.h"
#include "profile/UserTransactionTableViewCell.h"
#include "service/models/ResUserTransactionList.h"
#include "service/requests/ReqUserTransactions.h"
#include "ui/ColorAdditional.h"

UserTransactionViewController::UserTransactionViewController(kit::TableViewStyle style)
    : BaseTableViewRefreshController(style)
{
    setShowsFirstPageFailureNotice(true);
}

void UserTransactionViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setTitle(kit::localizedString("transaction"));
    m_pageNumber = FirstPage;
    view()->setBackgroundColor(kit::Color::clearColor());
    dataEmptyView()->setTitle(kit::localizedString("no_transaction"));
    auto& table = tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    setIsMoveRefreshViewToBelow(false);
    table.registerClass<UserTransactionTableViewCell>(CellIdentifier);
    beginFirstRefreshAfterDelay();
}

void UserTransactionViewController::viewDidLayoutSubviews()
{
    BaseTableViewRefreshController::viewDidLayoutSubviews();
    // Set after the base class has laid out, so that the zero inset is the one that stands and the
    // separators start at the table's edge.
    tableView().setSeparatorInset({});
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqUserTransactions>();
    request->setPageNumber(page);
    auto load = listLoadHandlers<UserTransactionViewController, ResUserTransactionList>(page, std::move(completion), &UserTransactionViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void UserTransactionViewController::didLoadPage(uint64_t page, const ResUserTransactionList& list)
{
    std::vector<std::shared_ptr<ResTransaction>> received;
    // An answer without a list counts as an empty page: on page 1 it clears the rows, on a later
    // page it ends the loading.
    if (list.transactions())
        received = *list.transactions();
    if (page == FirstPage) {
        m_pageNumber = FirstPage + 1;
        m_transactions = std::move(received);
        // Only page 1 is measured against the server's total: 20 rows of 45 leave more to load, 20
        // of 20 do not, and an empty list with total 0 does not either.
        m_hasMoreData = m_transactions.size() < list.totalCount();
    } else {
        const bool brought = !received.empty();
        m_transactions.insert(m_transactions.end(), received.begin(), received.end());
        // A later page moves the number on only when it brought rows. The end is found by an empty
        // page, not by the total, so a last page with rows is followed by one more request.
        if (brought)
            ++m_pageNumber;
        m_hasMoreData = brought;
    }
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> UserTransactionViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // m_pageNumber is the next page to ask for. It changes only in a successful answer, so a
    // failed page is asked for again.
    return loadPage(m_pageNumber, std::move(completion));
}

bool UserTransactionViewController::canLoading()
{
    // The flag starts false, so nothing more can be loaded before page 1 has answered.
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
