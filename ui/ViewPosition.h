#pragma once

#include "kit/ui/Geometry.h"

namespace kit {
class View;
}

// Frame helpers on views. All but middlePoint work on the frame, in the superview's coordinates.
class ViewPosition {
public:
    static void moveOriginToPointX(kit::View&, double x);
    static void moveOriginToPointY(kit::View&, double y);
    static void moveOriginToPointX(kit::View&, double x, double pointY);
    static void moveOriginToPoint(kit::View&, kit::Point);
    // Sets the frame's size, keeping the origin; a frame of exactly that size is not set at all.
    static void resize(kit::View&, kit::Size);
    static void resizeToHeight(kit::View&, double height);
    // The centre of the bounds, in the view's own coordinates.
    static kit::Point middlePoint(const kit::View&);
};
