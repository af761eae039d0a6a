/*
 * Encodes an image as JPEG with turbojpeg, first having ImageContext redraw it when it has no
 * bitmap or is not stored upright. Failures at each step give no value, and handles and buffers
 * are released on every path.
 */
#include "kit/render/JPEGRepresentation.h"

#include "kit/render/ImageContext.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kit {

namespace {

struct CompressorRelease {
    void operator()(void* handle) const { tjDestroy(handle); }
};

struct OutputRelease {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}

std::optional<Bytes> JPEGRepresentation(const Image& image, double compressionQuality)
{
    // Pixels stored upright are encoded as they are; anything else is drawn first.
    std::shared_ptr<const Image> drawn;
    const Image* source = &image;
    if (!image.bitmap() || image.imageOrientation() != Image::Orientation::Up) {
        drawn = ImageContext::imageByDrawing(image, image.size(), image.scale());
        if (!drawn)
            return std::nullopt;
        source = drawn.get();
    }
    const auto& bitmap = *source->bitmap();
    std::unique_ptr<void, CompressorRelease> compressor(tjInitCompress());
    if (!compressor)
        return std::nullopt;
    // Turbojpeg takes qualities from 1 to 100, so 0.85 becomes 85 and 0 is raised to 1.
    int quality = std::max(1, static_cast<int>(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100)));
    unsigned char* output = nullptr;
    unsigned long length = 0;
    // The pitch of 0 means rows without padding. TJPF_RGBX skips the fourth byte, so colours are
    // encoded as stored, without blending.
    int status = tjCompress2(compressor.get(), bitmap.rgba.data(), bitmap.width, 0, bitmap.height, TJPF_RGBX, &output, &length,
        TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    // The buffer turbojpeg allocated, also when compressing failed part way.
    std::unique_ptr<unsigned char, OutputRelease> buffer(output);
    if (status != 0 || !output)
        return std::nullopt;
    return Bytes(output, output + length);
}

}
