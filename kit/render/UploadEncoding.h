#pragma once

#include "kit/base/Bytes.h"
#include "kit/ui/Image.h"

#include <memory>
#include <optional>

namespace kit {

// How a photo is put on the wire for the service (uploads and posts): fitted within 1024 x 1024
// points (drawn through ImageContext), then JPEG (JPEGRepresentation) at a quality that falls with
// the area. Pure functions of their inputs; any thread.
class UploadEncoding {
public:
    // The image drawn at scale 1 into the largest size that fits `size` with the image's aspect
    // ratio: a relatively wider image (ties included) takes the whole width, any other the whole
    // height. Null for a picture of no size.
    static std::shared_ptr<const Image> resizeImage(const Image&, Size scaleToSize);

    // The JPEG bytes the server receives for a photo: an image wider or taller than 1024 points is
    // first fitted within 1024 x 1024; the quality falls with the area, from just under 0.8 to 0.1
    // at 1024 x 1024. None for a picture of no size.
    static std::optional<Bytes> encode(const Image&);
    // The same for a photo of `photoSize` points given as `picture`, a copy of it that may be
    // smaller (decoded at a reduced scale, as long as it covers the size sent): drawn at the size
    // encode() sends the photo at, so the photo's own size decides the size and the quality.
    static std::optional<Bytes> encode(const Image& picture, Size photoSize);

    // The size encode() sends a photo of that size at: its own when it fits within 1024 x 1024,
    // else the size fitted within that.
    static Size uploadSize(Size);

    // The JPEG quality of that encoding for a (fitted) image of `size` points.
    static double quality(Size);
};

}
