#pragma once

#include "kit/ui/Image.h"

#include <memory>
#include <optional>

namespace kit {

// The pixels of a picture as it is shown: its bitmap turned and mirrored by its orientation. None
// for a picture that holds no pixels (a named image of the image set).
std::optional<Image::Bitmap> uprightBitmap(const Image&);

// A new picture of `size` points at scale 1 (a pixel a point; each side rounded to whole pixels, at
// least one) showing the image upright, scaled to fill it. Null for a picture without pixels or a
// size that has no pixels or too many to draw.
std::shared_ptr<const Image> imageByDrawing(const Image&, Size);

}
