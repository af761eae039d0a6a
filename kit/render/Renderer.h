#pragma once

#include "kit/render/DamageTracker.h"
#include "kit/render/ImagePainter.h"
#include "kit/render/TextPainter.h"
#include "kit/ui/Layer.h"
#include "kit/ui/View.h"

typedef struct _cairo cairo_t;

namespace kit {

// Draws a view tree with cairo, layer by layer, back to front: a layer's background (rounded by
// its corner radius), its own content (the view's text, image or control; a gradient; a shape),
// its sublayers at their frames shifted by its bounds origin (so a scrolled view shows its content
// at the offset) and clipped to its rounded bounds when it masks, then its border on top; all of
// it at the layer's opacity (a translucent layer as one picture) and under its transform (about
// its centre). Hidden layers and layers of no opacity draw nothing. It draws what the tree holds
// now: an animation is drawn as its end state (a spinner's endless path as its first frame). The
// renderer keeps decoded images and the layouts of labels between frames. Main thread.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the view with the top-left corner of its bounds at the origin of the context's user
    // space, one unit a point (scale the context for more pixels a point). Its own frame origin
    // and transform are left out; its alpha, background and subtree are drawn.
    void drawView(cairo_t*, const View&);
    // The same for a frame that a host draws only in part: `damage` (window points) is the part
    // that changed, and the tracker that found it knows where every subtree painted, so layers
    // wholly outside it are passed over without being looked at.
    void drawView(cairo_t*, const View& window, const DamageTracker&, const Rect& damage);
    // The same for a layer.
    void drawLayer(cairo_t*, const Layer&);

private:
    void drawSublayer(cairo_t*, const Layer&);
    void drawBody(cairo_t*, const Layer&);
    void drawContent(cairo_t*, const Layer&);
    // What a layer draws over its sublayers (the caret of a text input being edited).
    void drawOverlay(cairo_t*, const Layer&);

    bool m_clipped = false; // the frame being drawn is clipped to part of the window
    const DamageTracker* m_paintedBoxes = nullptr;
    Rect m_damage;
    TextPainter m_text;
    ImagePainter m_images;
};

}
