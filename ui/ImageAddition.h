#pragma once

#include "kit/base/Bytes.h"
#include "kit/ui/Image.h"

#include <memory>
#include <optional>

// The app's helpers on the platform's image type, as the screens call them; the photo upload
// encoding itself is kit::UploadEncoding, which the service uses too. Pure functions of their
// inputs; any thread.
class ImageAddition {
public:
    // The image drawn at scale 1 into the largest size that fits `size` with the image's aspect
    // ratio (kit::UploadEncoding::resizeImage).
    static std::shared_ptr<const kit::Image> resizeImage(const kit::Image&, kit::Size scaleToSize);

    // The JPEG bytes the server receives for a photo (kit::UploadEncoding::encode). None for a
    // picture of no size.
    static std::optional<kit::Bytes> handleImageAndReturnData(const kit::Image&);

    // The image itself when it is upright; else a copy drawn upright at the same size and scale
    // (the image itself again, unchanged, when it cannot be drawn).
    static std::shared_ptr<const kit::Image> imageFixedOrientation(const std::shared_ptr<const kit::Image>&);

private:
    friend class ImageAdditionTestApi;

    // The JPEG quality of that encoding for a (fitted) image of `size` points.
    static double uploadQuality(kit::Size);
};
