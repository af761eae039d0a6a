#include "kit/render/JPEGRepresentation.h"

#include "kit/render/ImageContext.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>

namespace kit {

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
    tjhandle compressor = tjInitCompress();
    if (!compressor)
        return std::nullopt;
    int quality = std::max(1, static_cast<int>(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100)));
    unsigned char* output = nullptr;
    unsigned long length = 0;
    int status = tjCompress2(compressor, bitmap.rgba.data(), bitmap.width, 0, bitmap.height, TJPF_RGBX, &output, &length,
        TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    std::optional<Bytes> data;
    if (status == 0 && output)
        data = Bytes(output, output + length);
    tjFree(output);
    tjDestroy(compressor);
    return data;
}

}
