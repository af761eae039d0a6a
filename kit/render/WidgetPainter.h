#pragma once

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Switch.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace kit {

// Draws the views whose look is the platform's rather than their subviews': the switch (track and
// thumb), the spinner (its spokes, as they stand at the start of a turn) and the background of a
// navigation bar (its bar tint colour, or the platform's light grey, a little transparent while
// the bar is translucent); and the editing of a text input: the highlight of its selected text and
// its caret, in its tint colour (the platform's blue unless one is set). In the view's bounds
// coordinates.
class WidgetPainter {
public:
    static constexpr Color DefaultOnTintColor { 0x4C / 255.0, 0xD9 / 255.0, 0x64 / 255.0, 1 };
    static constexpr Color DefaultBarColor { 0xF7 / 255.0, 0xF7 / 255.0, 0xF7 / 255.0, 1 };
    static constexpr double TranslucentBarAlpha = 0.85;
    static constexpr Color DefaultTintColor { 0x00 / 255.0, 0x7A / 255.0, 0xFF / 255.0, 1 };
    static constexpr double SelectionAlpha = 0.25;

    static void drawSwitch(cairo_t*, const Switch&);
    static void drawActivityIndicator(cairo_t*, const ActivityIndicatorView&);
    static void drawNavigationBarBackground(cairo_t*, const NavigationBarBackground&);
    static void drawTextSelection(cairo_t*, const View& input, const std::vector<Rect>&);
    static void drawCaret(cairo_t*, const View& input, const Rect&);
};

}
