#pragma once

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Switch.h"

typedef struct _cairo cairo_t;

namespace kit {

// Draws the views whose look is the platform's rather than their subviews': the switch (track and
// thumb), the spinner (its spokes, as they stand at the start of a turn) and the background of a
// navigation bar (its bar tint colour, or the platform's light grey, a little transparent while
// the bar is translucent). In the view's bounds coordinates.
class WidgetPainter {
public:
    static constexpr Color DefaultOnTintColor { 0x4C / 255.0, 0xD9 / 255.0, 0x64 / 255.0, 1 };
    static constexpr Color DefaultBarColor { 0xF7 / 255.0, 0xF7 / 255.0, 0xF7 / 255.0, 1 };
    static constexpr double TranslucentBarAlpha = 0.85;

    static void drawSwitch(cairo_t*, const Switch&);
    static void drawActivityIndicator(cairo_t*, const ActivityIndicatorView&);
    static void drawNavigationBarBackground(cairo_t*, const NavigationBarBackground&);
};

}
