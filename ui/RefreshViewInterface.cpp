#include "ui/RefreshViewInterface.h"

#include "kit/ui/ScrollView.h"
#include "ui/LoadMoreView.h"
#include "ui/RefreshView.h"

void RefreshViewInterface::layoutRefreshViews()
{
    kit::ScrollView& scroll = scrollView();
    double width = scroll.frame().width();
    double viewHeight = scroll.frame().height();
    double height = RefreshStatusView::heightFor(isMoveRefreshViewToBelow());
    refreshView().setFrame({ 0, -height, width, height });
    double contentHeight = scroll.contentSize().height;
    loadingView().setFrame({ 0, contentHeight < viewHeight ? viewHeight : contentHeight, width, height });
}
