/*
 * Shows and spins the header's ring according to its status, and works out the ring's vertical
 * place.
 */
#include "ui/RefreshView.h"

RefreshView::RefreshView(const kit::Rect& frame)
    : RefreshStatusView(frame)
{
    indicator().setHidden(true);
}

void RefreshView::statusDidChange(int32_t, int32_t to)
{
    if (to == Busy) {
        indicator().setHidden(false);
        indicator().startAnimating();
    } else if (to == Idle || to == Armed) {
        indicator().setHidden(false);
        indicator().stopAnimating();
    }
}

double RefreshView::ringTop(double height) const
{
    // A moved header 45 high, with a move of 5, gives (45 + 5 - 30) / 2 = 10, the same top as an
    // unmoved one 50 high.
    if (isMoveRefreshViewToBelow())
        return (height + moveDistance() - RingSide) / 2;
    return (height - RingSide) / 2;
}
