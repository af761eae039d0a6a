#pragma once

#include "kit/base/Bytes.h"
#include "kit/ui/Image.h"

#include <optional>

namespace kit {

// The JPEG bytes of a picture as it is shown (upright, at its pixel size), at a compression quality
// from 0 (the smallest file) to 1 (the best picture); transparency is dropped. None for a picture
// of no pixels.
std::optional<Bytes> JPEGRepresentation(const Image&, double compressionQuality);

}
