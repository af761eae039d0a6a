#pragma once

#include "service/models/ResNews.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>
#include <vector>

class ResNewsList;

// How a list screen of the later areas is written on the screen bases and the service layer:
// - its request is one class per operation (here ReqExampleNewsList): ModelRequestion<executor,
//   model> names the answer's model, the class names the path, version and its own parameters;
// - derive the screen from BaseTableViewRefreshController (a RefreshTableView with the screen as
//   its data source and delegate) and set the empty title (and the grey look, if wanted) in
//   viewDidLoad;
// - start the first load with beginRefresh when the screen first appears;
// - call the request through one private load function (loadPage): make the request, set its
//   parameters and call request() with a success handler typed to the model,
//   (const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResNewsList>&), and the
//   load's completion as the failure handler (both take the operation and a RequestOutcome); return
//   the operation. The success handler holds the screen (a load keeps its screen until it ends),
//   stores the rows, reloads the table, then calls the completion with the operation and
//   RequestOutcome::succeeded(). A cancelled call calls neither handler; a failure the service
//   layer answered with an alert (update, maintenance, a second 401) comes as
//   RequestOutcome::alertShown();
// - dataSourceRefreshWithCompletion / dataSourceLoadMoreWithCompletion call the load function
//   for the first / the next page;
// - canLoading says whether another page exists; the rows come from the stored models.
// The screen never touches the HTTP client, the network manager or a decoded std::any. Everything
// else (header, footer, first-load spinner, empty view, dropped superseded loads) is the base's.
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
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    const std::vector<std::shared_ptr<ResNews>>& news() const { return m_news; }

private:
    // The one place the screen calls its request.
    std::shared_ptr<kit::HttpOperation> loadPage(unsigned long page, LoadCompletion);
    // Main thread, from loadPage's success handler: page 1 replaces the rows, later pages append.
    void didLoadPage(unsigned long page, const std::shared_ptr<ResNewsList>&);

    std::vector<std::shared_ptr<ResNews>> m_news;
    unsigned long m_page = 0;
    bool m_hasMore = false;
    bool m_appeared = false;
};
