#pragma once

#include "kit/base/Bytes.h"

#include <cstdint>

namespace testsupport {

// A PNG file's bytes: width × height opaque pixels of red `red`, green and blue 255 (libpng's
// simplified writer).
kit::Bytes pngOfColor(int width, int height, uint8_t red);

// An 8 × 8 grey progressive JPEG, written by hand: its DC scan, then its one AC scan `acScans` times
// over. Every scan is a first pass at full precision, so repeating one draws no warning from the
// decoder: a picture of many scans that only a limit on scans refuses.
kit::Bytes progressiveJpegWithScans(int acScans);

}
