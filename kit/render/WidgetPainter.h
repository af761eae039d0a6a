#pragma once

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Switch.h"

typedef struct _cairo cairo_t;

namespace kit {

// Draws the controls that have no subviews to show them: the switch (track and thumb) and the
// spinner (its spokes, as they stand at the start of a turn). In the view's bounds coordinates.
class WidgetPainter {
public:
    static constexpr Color DefaultOnTintColor { 0x4C / 255.0, 0xD9 / 255.0, 0x64 / 255.0, 1 };

    static void drawSwitch(cairo_t*, const Switch&);
    static void drawActivityIndicator(cairo_t*, const ActivityIndicatorView&);
};

}
