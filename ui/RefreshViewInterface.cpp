/*
 * Owns the header and footer of a scroll view and computes their frames from its size and content
 * size. attachRefreshViews calls the pure virtual scrollView(), so it has to run from the derived
 * constructor and not from this one.
 */
#include "ui/RefreshViewInterface.h"

#include "kit/ui/ScrollView.h"
#include "ui/LoadMoreView.h"
#include "ui/RefreshView.h"

RefreshViewInterface::RefreshViewInterface()
    : m_refreshView(std::make_shared<RefreshView>())
    , m_loadingView(std::make_shared<LoadMoreView>())
{
}

RefreshViewInterface::~RefreshViewInterface() = default;

void RefreshViewInterface::setIsMoveRefreshViewToBelow(bool moved)
{
    // Kept here for the height of both frames; each view keeps its own copy for placing its ring.
    m_isMoveRefreshViewToBelow = moved;
    m_refreshView->setIsMoveRefreshViewToBelow(moved);
    m_loadingView->setIsMoveRefreshViewToBelow(moved);
    scrollView().setNeedsLayout();
}

void RefreshViewInterface::attachRefreshViews()
{
    scrollView().addSubview(m_refreshView);
    scrollView().addSubview(m_loadingView);
    layoutRefreshViews();
}

void RefreshViewInterface::layoutRefreshViews()
{
    kit::ScrollView& scroll = scrollView();
    double width = scroll.frame().width();
    double viewHeight = scroll.frame().height();
    double height = RefreshStatusView::heightFor(m_isMoveRefreshViewToBelow);
    m_refreshView->setFrame({ 0, -height, width, height });
    double contentHeight = scroll.contentSize().height;
    // In a view 500 high, content of 300 puts the footer at 500 and content of 800 puts it at 800.
    m_loadingView->setFrame({ 0, contentHeight < viewHeight ? viewHeight : contentHeight, width, height });
}
