#pragma once

#include "kit/base/GLibHandles.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ImageArt.h"

#include <map>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _RsvgHandle RsvgHandle;

namespace kit {

// Draws the vector art of named images (ImageArt) with cairo: theme icons and manifest drawings
// through librsvg, words of the strings table through pango in the app's face. Everything is drawn
// at the context's own transformation, so a picture is as sharp at 3 pixels a point as at 1.
// Parsed documents are kept for the painter's life (the image set is small and fixed). Main thread,
// like the painter that owns it.
class VectorArtPainter {
public:
    enum class Layers {
        All,
        Shapes, // the icon and drawing layers only
        Words, // the text layers only
    };

    VectorArtPainter() = default;
    VectorArtPainter(const VectorArtPainter&) = delete;
    VectorArtPainter& operator=(const VectorArtPainter&) = delete;

    // Draws the art of an image of `size` points into the rectangle (user units of the context),
    // each layer's frame scaled by rect / size. False when a document could not be drawn (the
    // caller then draws the image's placeholder); nothing of a failed layer is drawn.
    bool draw(cairo_t*, const ImageArt&, Size size, const Rect&, Layers = Layers::All);

private:
    // The parsed document of the layer; null when it cannot be read. The painter keeps it.
    RsvgHandle* handleFor(const ImageArt::Layer&);
    bool drawSvg(cairo_t*, const ImageArt::Layer&, const Rect& frame);
    static void drawText(cairo_t*, const ImageArt::Layer&, const Rect& frame, double scale);

    // Keyed by the file path or the document text; null: unreadable.
    std::map<std::string, GObjectHandle<RsvgHandle>> m_documents;
};

}
