#pragma once

#include "kit/base/Bytes.h"

#include <cstdint>

namespace testsupport {

// A PNG file's bytes: width × height opaque pixels of red `red`, green and blue 255 (libpng's
// simplified writer), or the same with its rows interlaced (Adam7).
kit::Bytes pngOfColor(int width, int height, uint8_t red);
kit::Bytes interlacedPngOfColor(int width, int height, uint8_t red);
// A JPEG file's bytes: width × height pixels of red `red`, green 128 and blue 0, quality 90.
kit::Bytes jpegOfColor(int width, int height, uint8_t red);

// Hostile pictures: a PNG of one pixel (about 70 bytes) whose header declares width × height, and
// a small JPEG whose frame declares width × height (at most 65535 a side).
kit::Bytes pngDeclaring(uint32_t width, uint32_t height);
kit::Bytes jpegDeclaring(uint16_t width, uint16_t height);

// An 8 × 8 grey progressive JPEG, written by hand: its DC scan, then its one AC scan `acScans` times
// over. Every scan is a first pass at full precision, so repeating one draws no warning from the
// decoder: a picture of many scans that only a limit on scans refuses.
kit::Bytes progressiveJpegWithScans(int acScans);

}
