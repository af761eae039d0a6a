/*
 * Drives the footer's ring from the status changes and places it vertically.
 */
#include "ui/LoadMoreView.h"

LoadMoreView::LoadMoreView(const kit::Rect& frame)
    : RefreshStatusView(frame)
{
}

void LoadMoreView::statusDidChange(int32_t from, int32_t to)
{
    if (to == Busy) {
        indicator().setHidden(false);
        indicator().startAnimating();
    } else if (from == Busy) {
        indicator().setHidden(true);
        indicator().stopAnimating();
    }
}

double LoadMoreView::ringTop(double height) const
{
    if (isMoveRefreshViewToBelow())
        return (height + moveDistance() - RingSide) / 2 - moveDistance();
    return (height - RingSide) / 2;
}
