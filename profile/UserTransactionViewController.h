#pragma once

#include "service/models/ResTransaction.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>
#include <vector>

class ResUserTransactionList;

// The coin transaction history of the signed-in user, page by page in the server's order, one
// 95-point row each (UserTransactionTableViewCell); read only. It refreshes half a second after its
// view loads, pulls refresh page 1 and the end of the list loads the next page while the server has
// more. Made with the plain style by the account details and pushed; it titles itself. Its delayed
// first load and its loads hold it weakly: a screen that is left goes at once. Main thread.
class UserTransactionViewController : public BaseTableViewRefreshController {
public:
    static constexpr const char* CellIdentifier = "UserTransactionTableViewCellReuseIdentifier";
    static constexpr double RowHeight = 95;

    explicit UserTransactionViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    // Page 1 replaces the rows, a later page adds its own; then the table reloads.
    void didLoadPage(uint64_t page, const ResUserTransactionList&);

    std::vector<std::shared_ptr<ResTransaction>> m_transactions;
    uint64_t m_pageNumber = 1;
    bool m_hasMoreData = false;
};
