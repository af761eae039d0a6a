/*
 * Sets up a clear table with the refresh header and footer, and places both again after each table
 * layout, using the content size it then has.
 */
#include "ui/RefreshTableView.h"

RefreshTableView::RefreshTableView(kit::TableViewStyle style)
    : RefreshTableView(kit::Rect {}, style)
{
}

RefreshTableView::RefreshTableView(const kit::Rect& frame, kit::TableViewStyle style)
    : kit::TableView(frame, style)
{
    setBackgroundColor(kit::Color::clearColor());
    attachRefreshViews();
    setTableFooterView(std::make_shared<kit::View>());
}

void RefreshTableView::layoutSubviews()
{
    kit::TableView::layoutSubviews();
    layoutRefreshViews();
}
