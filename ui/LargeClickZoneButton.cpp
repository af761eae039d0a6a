/*
 * Enlarges a button's touch area without changing its frame.
 */
#include "ui/LargeClickZoneButton.h"

bool LargeClickZoneButton::pointInside(kit::Point point, const kit::Event*) const
{
    return touchArea(bounds(), MinimumTouchSide).containsPoint(point);
}

kit::Rect LargeClickZoneButton::touchArea(const kit::Rect& bounds, double minimumSide)
{
    // A width of 30 against 44 gives 7 more points on each side; the negative inset below grows
    // the rectangle.
    double dx = bounds.width() < minimumSide ? (minimumSide - bounds.width()) / 2 : 0;
    double dy = bounds.height() < minimumSide ? (minimumSide - bounds.height()) / 2 : 0;
    return bounds.insetBy(-dx, -dy);
}
