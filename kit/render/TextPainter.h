#pragma once

#include "kit/base/GLibHandles.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <map>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace kit {

// Draws the text of labels with pango in the app's pinned face, laid out by the same rules as
// PangoTextMeasurer (so the text fills the rectangle the label measured for it): wrapped at the
// label's width, cut to its number of lines with the truncation of its line-break mode, aligned,
// centred vertically, in the colours of its runs, and clipped to the label's bounds. Cairo puts
// each glyph on a whole pixel; the glyphs either side of a blank are rounded away from it, so small
// text keeps its blanks (BlankKeeper in the .cpp). The layout of each label is kept while the
// label, its bounds' size, its highlight and its display generation stay the same; layouts of
// labels not drawn for a while are dropped. Text is laid out in the drawing thread's
// PangoTextMeasurer::context(), so it is set in the faces the measurer loaded; a painter stays on
// the thread that draws with it (the main thread).
class TextPainter {
public:
    TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws in the label's bounds coordinates.
    void drawLabel(cairo_t*, const Label&);
    // Ends a frame: layouts unused in the last few frames are dropped.
    void endFrame();

private:
    struct SetText {
        std::weak_ptr<const View> label;
        unsigned long generation = 0;
        Size size;
        bool highlighted = false;
        const TextMeasurer* measurer = nullptr;
        GObjectHandle<PangoLayout> layout; // null: nothing to draw
        Rect textRect;
        bool runsOn = false;
        double clipHeight = 0; // the lines shown, when pango cannot cut them; 0: the bounds
        unsigned long lastFrame = 0;
    };
    void layOut(SetText&, const Label&);

    // Owns the layouts; dropping an entry releases its layout.
    std::map<const Label*, SetText> m_layouts;
    unsigned long m_frame = 0;
};

}
