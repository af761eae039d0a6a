/*
 * Turns pictures into JPEG bytes and back through TurboJPEG. Encoding takes the upright bitmap, so
 * the orientation is already in the pixels; decoding reads the header first, checks the size it
 * announces and only then allocates and fills the pixels. Handles and the encoder's output buffer
 * are held by owners that release them on each return path.
 */
#include "kit/ui/JPEGRepresentation.h"

#include "kit/ui/ImageDrawing.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

// A header may announce any size; larger pictures than this are refused rather than allocated.
constexpr size_t MaximumPixels = size_t(1) << 26;

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}

std::optional<Bytes> JPEGRepresentation(const Image& image, double compressionQuality)
{
    auto bitmap = uprightBitmap(image);
    if (!bitmap)
        return std::nullopt;
    Handle compressor(tjInitCompress());
    if (!compressor)
        return std::nullopt;
    // Maps 0..1 to TurboJPEG's 1..100: 0.5 gives 50, 1.7 is clamped to 100, and 0 is raised to 1
    // in the call below.
    int quality = static_cast<int>(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100));
    unsigned char* output = nullptr;
    unsigned long length = 0;
    int status = tjCompress2(compressor.get(), bitmap->rgba.data(), bitmap->width, 0, bitmap->height, TJPF_RGBX,
        &output, &length, TJSAMP_420, std::max(1, quality), TJFLAG_ACCURATEDCT);
    // Owned before the status is looked at, so a buffer allocated by a failed call is freed too.
    std::unique_ptr<unsigned char, BufferDeleter> owned(output);
    if (status != 0 || !output)
        return std::nullopt;
    return Bytes(output, output + length);
}

std::shared_ptr<const Image> imageWithJPEGData(const Bytes& data)
{
    if (data.empty())
        return nullptr;
    Handle decompressor(tjInitDecompress());
    if (!decompressor)
        return nullptr;
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decompressor.get(), data.data(), data.size(), &width, &height, &subsampling, &colorspace) != 0)
        return nullptr;
    // Multiplied as size_t so the product can't overflow int; 8192 by 8192 is exactly the limit
    // and passes.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * static_cast<size_t>(height) > MaximumPixels)
        return nullptr;
    Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.resize(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(decompressor.get(), data.data(), data.size(), bitmap.rgba.data(), width, 0, height, TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0)
        return nullptr;
    return Image::imageWithBitmap(std::move(bitmap), 1.0);
}

}
