#pragma once

#include "kit/ui/TableView.h"
#include "ui/BaseRefreshViewController.h"
#include "ui/RefreshTableView.h"

// The base of the lists that are loaded from the server and refreshed by pulling: a
// BaseRefreshViewController whose view is a RefreshTableView with the screen as its data source
// and delegate, over the background picture "table_bg_iphone6", without separators. It has data
// while any section of the table's data source has a row, and its load-more keeps the offset when rows were added and scrolls
// the last row back to the bottom edge when none were. Subclasses answer the rows.
class BaseTableViewRefreshController : public BaseRefreshViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit BaseTableViewRefreshController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~BaseTableViewRefreshController() override;

    kit::TableViewStyle style() const { return m_style; }
    RefreshTableView& tableView();

    void loadView() override;
    RefreshTableView* refreshDataView() override;
    bool hasData() override;
    void beginLoading() override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    bool isGrayBackground() const { return m_isGrayBackground; }
    // The grey look: grey page instead of the picture, rings and empty title in BEC3C5, the grey
    // refresh button. Clearing it puts the usual look back.
    void setIsGrayBackground(bool);

private:
    kit::TableViewStyle m_style;
    bool m_isGrayBackground = false;
};
