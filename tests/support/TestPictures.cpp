#include "tests/support/TestPictures.h"

#include <png.h>

#include <cstring>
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

}
