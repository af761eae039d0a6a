/*
 * Gives a screen a table as its whole view, with the screen as data source and delegate, shared
 * colours and full-width separators. Left as it is the table is empty; subclasses supply the rows.
 */
#include "ui/BaseTableViewController.h"

#include "ui/ColorAdditional.h"

BaseTableViewController::BaseTableViewController(kit::TableViewStyle style)
    : m_style(style)
{
}

BaseTableViewController::~BaseTableViewController() = default;

void BaseTableViewController::loadView()
{
    setView(std::make_shared<kit::TableView>(kit::Rect {}, m_style));
}

kit::TableView& BaseTableViewController::tableView()
{
    // The cast is unchecked, so a subclass that overrides loadView must still set a
    // kit::TableView.
    return static_cast<kit::TableView&>(*view());
}

void BaseTableViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto& table = tableView();
    auto self = sharedAs<BaseTableViewController>();
    table.setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    table.setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    table.setBackgroundView(nullptr);
    table.setBackgroundColor(ColorAdditional::backgroundGrayColor());
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    runSeparatorsFullWidth();
}

void BaseTableViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // Applied again after each layout pass, so the zero insets do not depend on the values set in
    // viewDidLoad lasting.
    runSeparatorsFullWidth();
}

void BaseTableViewController::runSeparatorsFullWidth()
{
    auto& table = tableView();
    table.setSeparatorInset({});
    table.setLayoutMargins({});
}

long BaseTableViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return 0;
}

std::shared_ptr<kit::TableViewCell> BaseTableViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // Goes with the row count of 0, which leaves no row to ask for. A subclass that returns rows
    // must override this too.
    return nullptr;
}
