#include "ui/RefreshScrollView.h"

#include "ui/LoadMoreView.h"
#include "ui/RefreshView.h"

RefreshScrollView::RefreshScrollView(const kit::Rect& frame)
    : kit::ScrollView(frame)
    , m_refreshView(std::make_shared<RefreshView>())
    , m_loadingView(std::make_shared<LoadMoreView>())
{
    setBackgroundColor(kit::Color::clearColor());
    setAlwaysBounceVertical(true);
    addSubview(m_refreshView);
    addSubview(m_loadingView);
    layoutRefreshViews();
}

void RefreshScrollView::setIsMoveRefreshViewToBelow(bool moved)
{
    m_isMoveRefreshViewToBelow = moved;
    m_refreshView->setIsMoveRefreshViewToBelow(moved);
    m_loadingView->setIsMoveRefreshViewToBelow(moved);
    setNeedsLayout();
}

void RefreshScrollView::layoutSubviews()
{
    kit::ScrollView::layoutSubviews();
    layoutRefreshViews();
}
