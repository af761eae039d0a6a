#pragma once

#include "kit/ui/Image.h"

#include <memory>

namespace kit {

// Offscreen drawing of pictures, as the platform's image contexts do it: a new picture of pixels
// made by drawing an image into it with the renderer's image painter. Each call has its own
// painter and surface, so calls may come from any thread.
class ImageContext {
public:
    // The image drawn upright, filling a new transparent picture of `size` points at `scale`
    // pixels a point (each side rounded to whole pixels, at least one). Null for a size without
    // pixels or with more than a surface can hold.
    static std::shared_ptr<const Image> imageByDrawing(const Image&, Size size, double scale);
};

}
