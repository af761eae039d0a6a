/*
 * Adds the refresh header and footer at construction and places them again after each base layout
 * pass.
 */
#include "ui/RefreshScrollView.h"

RefreshScrollView::RefreshScrollView(const kit::Rect& frame)
    : kit::ScrollView(frame)
{
    setBackgroundColor(kit::Color::clearColor());
    setAlwaysBounceVertical(true);
    attachRefreshViews();
}

void RefreshScrollView::layoutSubviews()
{
    kit::ScrollView::layoutSubviews();
    layoutRefreshViews();
}
