#pragma once

#include "kit/ui/TableView.h"
#include "ui/BaseHudViewController.h"

// The base of table screens without pull-to-refresh: the view is a table of the given style with
// the screen as its data source and delegate, a grey page, separators in tableViewSeparatorColor
// running the full width (again after every layout pass). Subclasses answer the rows.
class BaseTableViewController : public BaseHudViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit BaseTableViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~BaseTableViewController() override;

    kit::TableViewStyle style() const { return m_style; }
    kit::TableView& tableView();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    void runSeparatorsFullWidth();

    kit::TableViewStyle m_style;
};
