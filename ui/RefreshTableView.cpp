#include "ui/RefreshTableView.h"

#include "ui/LoadMoreView.h"
#include "ui/RefreshView.h"

RefreshTableView::RefreshTableView(kit::TableViewStyle style)
    : RefreshTableView(kit::Rect {}, style)
{
}

RefreshTableView::RefreshTableView(const kit::Rect& frame, kit::TableViewStyle style)
    : kit::TableView(frame, style)
    , m_refreshView(std::make_shared<RefreshView>())
    , m_loadingView(std::make_shared<LoadMoreView>())
{
    setBackgroundColor(kit::Color::clearColor());
    addSubview(m_refreshView);
    addSubview(m_loadingView);
    layoutRefreshViews();
    setTableFooterView(std::make_shared<kit::View>());
}

void RefreshTableView::setIsMoveRefreshViewToBelow(bool moved)
{
    m_isMoveRefreshViewToBelow = moved;
    m_refreshView->setIsMoveRefreshViewToBelow(moved);
    m_loadingView->setIsMoveRefreshViewToBelow(moved);
    setNeedsLayout();
}

void RefreshTableView::layoutSubviews()
{
    kit::TableView::layoutSubviews();
    layoutRefreshViews();
}
