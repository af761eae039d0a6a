/*
 * Paints a picture made of layers: SVG documents through librsvg and localized words through
 * pango. draw() first gets the document of each SVG layer from handleFor(), which parses on first
 * use and keeps the outcome in m_documents, then maps the layer frames into the target rectangle
 * and hands them to drawSvg() or drawText(). Layers are painted in list order, so later ones cover
 * earlier ones.
 */
#include "kit/render/VectorArtPainter.h"

#include "kit/base/Localization.h"
#include "kit/render/CairoDrawing.h"
#include "kit/render/CairoHandles.h"
#include "kit/render/MissingGlyphs.h"
#include "kit/ui/Font.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "kit/ui/SvgLibrary.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace kit {

RsvgHandle* VectorArtPainter::handleFor(const ImageArt::Layer& layer)
{
    const std::string& key = layer.svgFile.empty() ? layer.svgText : layer.svgFile.string();
    auto it = m_documents.find(key);
    if (it == m_documents.end()) {
        const SvgLibrary* svg = SvgLibrary::shared();
        GError* error = nullptr;
        RsvgHandle* handle = !svg ? nullptr
            : layer.svgFile.empty()
            ? svg->newFromData(reinterpret_cast<const guint8*>(layer.svgText.data()), layer.svgText.size(), &error)
            : svg->newFromFile(layer.svgFile.c_str(), &error);
        GErrorHandle owned(error);
        if (handle)
            svg->setDpi(handle, 96);
        // Failures are stored too, as a null handle, so an unreadable document is not parsed again
        // at each drawing; a file repaired later stays unreadable for this painter.
        it = m_documents.emplace(key, GObjectHandle<RsvgHandle>(handle)).first;
    }
    return it->second.get();
}

bool VectorArtPainter::drawSvg(cairo_t* cr, const ImageArt::Layer& layer, const Rect& frame)
{
    RsvgHandle* handle = handleFor(layer);
    if (!handle)
        return false;
    // A handle was made, so the library is open.
    const SvgLibrary& svg = *SvgLibrary::shared();
    // The document's own box: its width and height, else its view box.
    double width = 0, height = 0;
    if (!svg.intrinsicSizeInPixels(handle, &width, &height) || width <= 0 || height <= 0) {
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        svg.intrinsicDimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0)
            return false;
        width = viewBox.width, height = viewBox.height;
    }
    Rect shown = layer.crop.value_or(Rect { 0, 0, width, height });
    // The shown part fitted into the frame, centred, keeping its proportions.
    double scale = std::min(frame.width() / shown.width(), frame.height() / shown.height());
    // The viewport places the whole document so that the shown part lands centred in the frame. A
    // 100 x 50 document with the crop 50, 0, 50 x 50 in a 40 x 40 frame at the origin has scale
    // 0.8 and viewport -40, 0, 80 x 40: its right half fills the frame.
    double x = frame.x() + (frame.width() - shown.width() * scale) / 2 - shown.x() * scale;
    double y = frame.y() + (frame.height() - shown.height() * scale) / 2 - shown.y() * scale;
    RsvgRectangle viewport { x, y, width * scale, height * scale };
    if (layer.stretch) {
        double scaleX = frame.width() / shown.width(), scaleY = frame.height() / shown.height();
        viewport = { frame.x() - shown.x() * scaleX, frame.y() - shown.y() * scaleY, width * scaleX, height * scaleY };
    }

    cairo_save(cr);
    if (layer.crop) {
        cairo_rectangle(cr, frame.x(), frame.y(), frame.width(), frame.height());
        cairo_clip(cr);
    }
    GError* error = nullptr;
    bool drawn = false;
    if (layer.tint) {
        // The document is rendered off screen and its alpha alone serves as a mask, so the tint
        // replaces the document's own colours.
        cairo_push_group(cr);
        drawn = svg.renderDocument(handle, cr, &viewport, &error);
        // Popped even after a failure: the group must be closed before cairo_restore().
        CairoPatternHandle mask(cairo_pop_group(cr));
        if (drawn) {
            CairoDrawing::setSourceColor(cr, *layer.tint);
            cairo_mask(cr, mask.get());
        }
    } else {
        drawn = svg.renderDocument(handle, cr, &viewport, &error);
    }
    GErrorHandle owned(error);
    cairo_restore(cr);
    return drawn;
}

void VectorArtPainter::drawText(cairo_t* cr, const ImageArt::Layer& layer, const Rect& frame, double scale)
{
    std::string text = localizedString(layer.textKey);
    GObjectHandle<PangoLayout> layout(pango_cairo_create_layout(cr));
    PangoTextMeasurer::configureContext(pango_layout_get_context(layout.get()));
    // The layout was made before its context was configured, so pango must be told to drop what it
    // worked out from the old settings.
    pango_layout_context_changed(layout.get());
    Font font(layer.fontSize * scale, layer.bold ? Font::Weight::Bold : Font::Weight::Regular);
    auto description = PangoTextMeasurer::fontDescription(font);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_single_paragraph_mode(layout.get(), true);
    pango_layout_set_width(layout.get(), static_cast<int>(frame.width() * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0)
        MissingGlyphs::note(text);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_save(cr);
    cairo_rectangle(cr, frame.x(), frame.y(), frame.width(), frame.height());
    cairo_clip(cr);
    CairoDrawing::setSourceColor(cr, layer.textColor);
    // pango draws from the layout's top left corner, so the logical height is needed to centre the
    // line vertically; the alignment centres it across the width.
    cairo_move_to(cr, frame.x(), frame.y() + (frame.height() - height) / 2);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

bool VectorArtPainter::draw(cairo_t* cr, const ImageArt& art, Size size, const Rect& rect, Layers which)
{
    // Nothing to draw counts as success, so the caller shows no placeholder; the test also keeps
    // zero out of the divisions below.
    if (size.width <= 0 || size.height <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return true;
    double sx = rect.width() / size.width, sy = rect.height() / size.height;
    // Check every document first, so that a picture is drawn whole or not at all.
    for (const auto& layer : art.layers) {
        // Done whatever `which` asks for: a call for the words alone also fails on an unreadable
        // document.
        if (layer.kind == ImageArt::Layer::Kind::Svg && !handleFor(layer))
            return false;
    }
    bool drawn = true;
    for (const auto& layer : art.layers) {
        Rect frame { rect.x() + layer.frame.x() * sx, rect.y() + layer.frame.y() * sy, layer.frame.width() * sx, layer.frame.height() * sy };
        if (layer.kind == ImageArt::Layer::Kind::Text) {
            // Text has one font size for both directions, so it takes the smaller factor: a 100 x
            // 50 image in a 200 x 150 rectangle has factors 2 and 3, and its words are scaled by
            // 2.
            if (which != Layers::Shapes)
                drawText(cr, layer, frame, std::min(sx, sy));
        } else if (which != Layers::Words) {
            // drawSvg() stands first in the && so that this layer is still drawn after an earlier
            // one failed.
            drawn = drawSvg(cr, layer, frame) && drawn;
        }
    }
    return drawn;
}

}
