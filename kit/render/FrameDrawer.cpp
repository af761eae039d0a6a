/*
 * Keeps a canvas between frames and redraws only the part that changed. The damage tracker gives
 * that part in points, which becomes a pixel area that is clipped, blackened and drawn, then
 * returned to the caller; an empty area means the canvas was not touched.
 */
#include "kit/render/FrameDrawer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

FrameDrawer::FrameDrawer(int width, int height, double scale)
    : m_canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)))
    , m_scale(scale > 0 ? scale : 1)
{
}

// The new canvas lacks the pixels of earlier frames, so the next frame is drawn whole.
void FrameDrawer::setCanvas(CairoSurfaceHandle canvas)
{
    m_canvas = std::move(canvas);
    m_whole = true;
}

FrameDrawer::PixelArea FrameDrawer::drawIfChanged(const View& window)
{
    // One walk finds what changed (and only goes where something did).
    if (m_whole || m_frames == 0)
        m_damage.reset();
    m_whole = false;
    Rect damage = m_damage.update(window);
    if (damage.isEmpty())
        return {};

    // Only the damaged part of the canvas is drawn again.
    cairo_surface_t* canvas = m_canvas.get();
    int canvasWidth = cairo_image_surface_get_width(canvas);
    int canvasHeight = cairo_image_surface_get_height(canvas);
    PixelArea area;
    // Edges round outward: at scale 1.5, damage from 9 to 22 covers pixels 13 to 33, a width of
    // 20.
    area.x = std::clamp(static_cast<int>(std::floor(damage.minX() * m_scale)), 0, canvasWidth);
    area.y = std::clamp(static_cast<int>(std::floor(damage.minY() * m_scale)), 0, canvasHeight);
    area.width = std::clamp(static_cast<int>(std::ceil(damage.maxX() * m_scale)), 0, canvasWidth) - area.x;
    area.height = std::clamp(static_cast<int>(std::ceil(damage.maxY() * m_scale)), 0, canvasHeight) - area.y;
    if (area.isEmpty())
        return {};
    {
        CairoContextHandle cr(cairo_create(canvas));
        // The clip is set before scaling because the area is in pixels, while the view is drawn in
        // points.
        cairo_rectangle(cr.get(), area.x, area.y, area.width, area.height);
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), m_scale, m_scale);
        m_renderer.drawView(cr.get(), window, m_damage, damage);
    }
    // Completes cairo's pending drawing so that the canvas memory can be read directly.
    cairo_surface_flush(canvas);
    ++m_frames;
    return area;
}

}
