#pragma once

#include "service/models/ResNews.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>
#include <vector>

// How a list screen of the later areas is written on the screen bases:
// - derive from BaseTableViewRefreshController (a RefreshTableView with the screen as its data
//   source and delegate) and set the empty title (and the grey look, if wanted) in viewDidLoad;
// - start the first load with beginRefresh when the screen first appears;
// - dataSourceRefreshWithCompletion / dataSourceLoadMoreWithCompletion issue the page request,
//   store the rows and reload the table in the success handler, then call the completion with the
//   operation and the error (none on success), and return the operation;
// - canLoading says whether another page exists; the rows come from the stored models.
// Everything else (header, footer, first-load spinner, empty view, dropped superseded loads) is
// the base's.
class ExampleNewsListViewController : public BaseTableViewRefreshController {
public:
    static constexpr const char* CellIdentifier = "ExampleNewsCell";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 60; }

    const std::vector<std::shared_ptr<ResNews>>& news() const { return m_news; }

private:
    std::shared_ptr<kit::HttpOperation> loadPage(unsigned long page, LoadCompletion);

    std::vector<std::shared_ptr<ResNews>> m_news;
    unsigned long m_page = 0;
    bool m_hasMore = false;
    bool m_appeared = false;
};
