#include "kit/render/UploadEncoding.h"

#include "kit/render/ImageContext.h"
#include "kit/render/JPEGRepresentation.h"

namespace kit {

namespace {

constexpr double UploadSide = 1024;
constexpr double UploadArea = UploadSide * UploadSide;

}

std::shared_ptr<const Image> UploadEncoding::resizeImage(const Image& image, Size size)
{
    auto original = image.size();
    if (!(original.width > 0 && original.height > 0 && size.width > 0 && size.height > 0))
        return nullptr;
    double ratio = original.width / original.height;
    double targetRatio = size.width / size.height;
    Size fitted = targetRatio <= ratio ? Size { size.width, size.width / ratio } : Size { size.height * ratio, size.height };
    return ImageContext::imageByDrawing(image, fitted, 1.0);
}

std::optional<Bytes> UploadEncoding::encode(const Image& image)
{
    std::shared_ptr<const Image> fitted;
    auto size = image.size();
    if (size.width > UploadSide || size.height > UploadSide) {
        fitted = resizeImage(image, { UploadSide, UploadSide });
        if (!fitted)
            return std::nullopt;
        size = fitted->size();
    }
    return JPEGRepresentation(fitted ? *fitted : image, quality(size));
}

double UploadEncoding::quality(Size size)
{
    return (UploadArea - size.width * size.height) * (1 / UploadArea) * 0.7 + 0.1;
}

}
