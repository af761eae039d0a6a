/*
 * Fits a photo within a square of 1024 points and turns it into JPEG bytes. encode() settles the
 * size to send from the photo's declared size, redraws the picture if it has another size, and
 * takes the quality from the image that results. resizeImage() uses the same fitting on its own.
 */
#include "kit/render/UploadEncoding.h"

#include "kit/render/ImageContext.h"
#include "kit/render/JPEGRepresentation.h"

namespace kit {

namespace {

constexpr double UploadSide = 1024;
constexpr double UploadArea = UploadSide * UploadSide;

// The largest size that fits `box` with the aspect ratio of `size`: a relatively wider size (ties
// included) takes the whole width, any other the whole height.
Size fittedSize(Size size, Size box)
{
    // 2048 x 1024 in the 1024 square has ratio 2 against 1, so the result is 1024 x 512.
    double ratio = size.width / size.height;
    double boxRatio = box.width / box.height;
    return boxRatio <= ratio ? Size { box.width, box.width / ratio } : Size { box.height * ratio, box.height };
}

}

std::shared_ptr<const Image> UploadEncoding::resizeImage(const Image& image, Size size)
{
    auto original = image.size();
    // The negated test refuses a NaN side as well as zero and negative ones.
    if (!(original.width > 0 && original.height > 0 && size.width > 0 && size.height > 0))
        return nullptr;
    return ImageContext::imageByDrawing(image, fittedSize(original, size), 1.0);
}

Size UploadEncoding::uploadSize(Size size)
{
    if (!(size.width > 0 && size.height > 0) || (size.width <= UploadSide && size.height <= UploadSide))
        return size;
    return fittedSize(size, { UploadSide, UploadSide });
}

std::optional<Bytes> UploadEncoding::encode(const Image& image)
{
    return encode(image, image.size());
}

std::optional<Bytes> UploadEncoding::encode(const Image& picture, Size photoSize)
{
    const Size sent = uploadSize(photoSize);
    if (!(sent.width > 0 && sent.height > 0))
        return std::nullopt;
    std::shared_ptr<const Image> drawn;
    if (!(picture.size() == sent)) {
        drawn = ImageContext::imageByDrawing(picture, sent, 1.0);
        if (!drawn)
            return std::nullopt;
    }
    const Image& out = drawn ? *drawn : picture;
    return JPEGRepresentation(out, quality(out.size()));
}

double UploadEncoding::quality(Size size)
{
    // 1024 x 512 covers half of UploadArea: 0.5 * 0.7 + 0.1 gives 0.45. A larger area than
    // UploadArea would fall below 0.1, so the size must be fitted first.
    return (UploadArea - size.width * size.height) * (1 / UploadArea) * 0.7 + 0.1;
}

}
