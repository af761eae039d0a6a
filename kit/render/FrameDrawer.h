#pragma once

#include "kit/render/CairoHandles.h"
#include "kit/render/DamageTracker.h"
#include "kit/render/Renderer.h"
#include "kit/ui/View.h"

namespace kit {

// Draws a window's tree into a canvas of pixels for a host, each frame only where the picture
// changed since the frame before: what changed is found over the tree (DamageTracker), the canvas
// is cleared to black and drawn again under a clip of the damaged pixels, and the host presents
// that part. The whole canvas on the first frame and after invalidate(). Main thread.
class FrameDrawer {
public:
    struct PixelArea {
        int x = 0, y = 0, width = 0, height = 0;
        bool isEmpty() const { return width <= 0 || height <= 0; }
    };

    // A canvas of `width` x `height` pixels, `scale` pixels a point.
    FrameDrawer(int width, int height, double scale);

    // Draws into `canvas` from now on (an image surface, such as one over the pixels of the host's
    // window, which must outlive its use here), the whole of it on the next frame.
    void setCanvas(CairoSurfaceHandle canvas);

    // Draws what changed in the (laid out) tree of `window`; the pixels drawn, empty when nothing
    // changed.
    PixelArea drawIfChanged(const View& window);
    // The next frame draws the whole canvas (the host's window was uncovered or resized).
    void invalidate() { m_whole = true; }

    cairo_surface_t* canvas() const { return m_canvas.get(); }
    double scale() const { return m_scale; }
    // Frames drawn so far.
    unsigned long frameCount() const { return m_frames; }
    Renderer& renderer() { return m_renderer; }

private:
    CairoSurfaceHandle m_canvas;
    double m_scale;
    Renderer m_renderer;
    DamageTracker m_damage;
    unsigned long m_frames = 0;
    bool m_whole = true;
};

}
