#pragma once

#include "kit/base/Bytes.h"
#include "kit/ui/Image.h"

#include <memory>
#include <optional>

namespace kit {

// The JPEG bytes of a picture made of pixels, drawn upright, at a compression quality from 0 (the
// smallest file) to 1 (the best picture); alpha is dropped. None for a picture that holds no pixels.
std::optional<Bytes> JPEGRepresentation(const Image&, double compressionQuality);

// The picture held by JPEG bytes, at scale 1; null for bytes that are not a readable JPEG.
std::shared_ptr<const Image> imageWithJPEGData(const Bytes&);

}
