/*
 * Moves and resizes views by reading the frame, replacing one part of it and setting the whole
 * frame again, so the untouched parts keep their values.
 */
#include "ui/ViewPosition.h"

#include "kit/ui/View.h"

void ViewPosition::moveOriginToPointX(kit::View& view, double x)
{
    kit::Rect f = view.frame();
    view.setFrame({ x, f.y(), f.width(), f.height() });
}

void ViewPosition::moveOriginToPointY(kit::View& view, double y)
{
    kit::Rect f = view.frame();
    view.setFrame({ f.x(), y, f.width(), f.height() });
}

void ViewPosition::moveOriginToPointX(kit::View& view, double x, double pointY)
{
    moveOriginToPoint(view, { x, pointY });
}

void ViewPosition::moveOriginToPoint(kit::View& view, kit::Point point)
{
    view.setFrame({ point, view.frame().size });
}

void ViewPosition::resize(kit::View& view, kit::Size size)
{
    kit::Rect f = view.frame();
    if (f.size == size)
        return;
    view.setFrame({ f.origin, size });
}

void ViewPosition::resizeToHeight(kit::View& view, double height)
{
    // Going through resize means that an unchanged height sets no frame.
    resize(view, { view.frame().width(), height });
}

kit::Point ViewPosition::middlePoint(const kit::View& view)
{
    kit::Rect b = view.bounds();
    // Bounds of { 0, 0, 100, 40 } give (50, 20), wherever the view sits in its superview.
    return { b.midX(), b.midY() };
}
