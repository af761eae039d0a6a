/*
 * Builds simple cairo paths from a view's bounds and current state and fills or strokes them, with
 * default colours where the view sets none. The functions keep no state between calls. The switch
 * and the spinner save and restore the context; the bar background, selection and caret leave
 * their source colour set on it.
 */
#include "kit/render/WidgetPainter.h"

#include "kit/render/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

void WidgetPainter::drawSwitch(cairo_t* cr, const Switch& control)
{
    Rect b = control.bounds();
    double h = b.height();
    cairo_save(cr);
    // A disabled switch is drawn into a group and painted at half strength as one picture; fading
    // each shape instead would let the track show through the thumb.
    if (!control.isEnabled())
        cairo_push_group(cr);
    CairoDrawing::addRoundedRect(cr, b, h / 2);
    if (control.isOn()) {
        CairoDrawing::setSourceColor(cr, control.onTintColor().value_or(DefaultOnTintColor));
        cairo_fill(cr);
    } else {
        CairoDrawing::setSourceColor(cr, Color::whiteColor());
        cairo_fill_preserve(cr);
        CairoDrawing::setSourceColor(cr, Color::colorWithWhite(0.9));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    double inset = 2;
    double diameter = h - 2 * inset;
    // With bounds of 51 x 31 at the origin the thumb is 27 across and starts at 22 when on, at 2
    // when off.
    double x = control.isOn() ? b.maxX() - inset - diameter : b.x() + inset;
    cairo_arc(cr, x + diameter / 2, b.y() + h / 2, diameter / 2, 0, 2 * std::numbers::pi);
    CairoDrawing::setSourceColor(cr, control.thumbTintColor().value_or(Color::whiteColor()));
    cairo_fill_preserve(cr);
    CairoDrawing::setSourceColor(cr, Color::colorWithWhite(0, 0.15));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    if (!control.isEnabled()) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.5);
    }
    cairo_restore(cr);
}

void WidgetPainter::drawActivityIndicator(cairo_t* cr, const ActivityIndicatorView& spinner)
{
    constexpr int Spokes = 12;
    Rect b = spinner.bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    if (radius <= 0)
        return;
    Color color = spinner.color().value_or(spinner.activityIndicatorViewStyle() == ActivityIndicatorView::Style::Gray ? Color::grayColor() : Color::whiteColor());
    cairo_save(cr);
    cairo_translate(cr, b.midX(), b.midY());
    cairo_set_line_width(cr, radius * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < Spokes; ++i) {
        // Starts at the top and, with y pointing down, goes clockwise: spoke 3 points right.
        double angle = 2 * std::numbers::pi * i / Spokes - std::numbers::pi / 2;
        // Falls evenly from 1 at the first spoke to 0.25 at the last, and multiplies the colour's
        // own alpha.
        double fade = 1.0 - 0.75 * i / (Spokes - 1);
        CairoDrawing::setSourceColor(cr, color.colorWithAlphaComponent(color.alpha * fade));
        cairo_move_to(cr, std::cos(angle) * radius * 0.5, std::sin(angle) * radius * 0.5);
        // The round cap adds half the line width, 0.09 of the radius, so the spoke ends at 0.99
        // and stays within the bounds.
        cairo_line_to(cr, std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void WidgetPainter::drawNavigationBarBackground(cairo_t* cr, const NavigationBarBackground& background)
{
    auto* bar = dynamic_cast<const NavigationBar*>(background.superview());
    // A background outside a navigation bar, or with a colour of its own, gets nothing here.
    if (!bar || background.backgroundColor())
        return;
    Color color = bar->barTintColor().value_or(DefaultBarColor);
    if (bar->isTranslucent())
        color.alpha *= TranslucentBarAlpha;
    Rect b = background.bounds();
    cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
    CairoDrawing::setSourceColor(cr, color);
    cairo_fill(cr);
}

void WidgetPainter::drawTextSelection(cairo_t* cr, const View& input, const std::vector<Rect>& rects)
{
    if (rects.empty())
        return;
    Color tint = input.tintColor().value_or(DefaultTintColor);
    CairoDrawing::setSourceColor(cr, tint.colorWithAlphaComponent(SelectionAlpha));
    // The rectangles go into one path filled once, so places where they overlap are not tinted
    // twice.
    for (const Rect& r : rects)
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

void WidgetPainter::drawCaret(cairo_t* cr, const View& input, const Rect& caret)
{
    CairoDrawing::setSourceColor(cr, input.tintColor().value_or(DefaultTintColor));
    cairo_rectangle(cr, caret.x(), caret.y(), caret.width(), caret.height());
    cairo_fill(cr);
}

}
