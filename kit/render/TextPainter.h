#pragma once

#include "kit/ui/Label.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace kit {

// Draws the text of labels with pango in the app's pinned face, laid out by the same rules as
// PangoTextMeasurer (so the text fills the rectangle the label measured for it): wrapped at the
// label's width, cut to its number of lines with the truncation of its line-break mode, aligned,
// centred vertically, in the colours of its runs, and clipped to the label's bounds. Main thread.
class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws in the label's bounds coordinates.
    void drawLabel(cairo_t*, const Label&);

private:
    PangoContext* m_context = nullptr;
};

}
