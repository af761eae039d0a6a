#include "tests/support/TestPictures.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

kit::Bytes pngOfColor(int width, int height, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xFF);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = red;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    kit::Bytes out(size);
    png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

kit::Bytes progressiveJpegWithScans(int acScans)
{
    auto bytes = [](std::initializer_list<int> list) {
        std::string out;
        for (int b : list)
            out.push_back(static_cast<char>(b));
        return out;
    };
    std::string jpeg = bytes({ 0xFF, 0xD8 });
    // One quantisation table of ones.
    jpeg += bytes({ 0xFF, 0xDB, 0x00, 0x43, 0x00 }) + std::string(64, '\x01');
    // Progressive frame: 8 bits, 8 × 8, one component (id 1, no subsampling, table 0).
    jpeg += bytes({ 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00 });
    // DC and AC Huffman tables 0, each one code "0" for the symbol 0 (no difference; end of block).
    std::string oneCode = bytes({ 0x01 }) + std::string(15, '\0') + bytes({ 0x00 });
    jpeg += bytes({ 0xFF, 0xC4, 0x00, 0x14, 0x00 }) + oneCode;
    jpeg += bytes({ 0xFF, 0xC4, 0x00, 0x14, 0x10 }) + oneCode;
    // The DC scan (0..0), then the AC scan (1..63); each block is the code "0" padded with ones.
    jpeg += bytes({ 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x7F });
    for (int i = 0; i < acScans; ++i)
        jpeg += bytes({ 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00, 0x7F });
    jpeg += bytes({ 0xFF, 0xD9 });
    return kit::Bytes(jpeg.begin(), jpeg.end());
}

}
