#pragma once

#include "kit/base/Bytes.h"

#include <cstdint>

namespace testsupport {

// A PNG file's bytes: width × height opaque pixels of red `red`, green and blue 255 (libpng's
// simplified writer).
kit::Bytes pngOfColor(int width, int height, uint8_t red);

}
