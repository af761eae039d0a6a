#include "ui/ImageAddition.h"

#include "kit/render/ImageContext.h"
#include "kit/render/JPEGRepresentation.h"

namespace {

constexpr double UploadSide = 1024;
constexpr double UploadArea = UploadSide * UploadSide;

}

std::shared_ptr<const kit::Image> ImageAddition::resizeImage(const kit::Image& image, kit::Size size)
{
    auto original = image.size();
    if (!(original.width > 0 && original.height > 0 && size.width > 0 && size.height > 0))
        return nullptr;
    double ratio = original.width / original.height;
    double targetRatio = size.width / size.height;
    kit::Size fitted = targetRatio <= ratio ? kit::Size { size.width, size.width / ratio } : kit::Size { size.height * ratio, size.height };
    return kit::ImageContext::imageByDrawing(image, fitted, 1.0);
}

std::optional<kit::Bytes> ImageAddition::handleImageAndReturnData(const kit::Image& image)
{
    std::shared_ptr<const kit::Image> fitted;
    auto size = image.size();
    if (size.width > UploadSide || size.height > UploadSide) {
        fitted = resizeImage(image, { UploadSide, UploadSide });
        if (!fitted)
            return std::nullopt;
        size = fitted->size();
    }
    return kit::JPEGRepresentation(fitted ? *fitted : image, uploadQuality(size));
}

double ImageAddition::uploadQuality(kit::Size size)
{
    return (UploadArea - size.width * size.height) * (1 / UploadArea) * 0.7 + 0.1;
}

std::shared_ptr<const kit::Image> ImageAddition::imageFixedOrientation(const std::shared_ptr<const kit::Image>& image)
{
    if (!image || image->imageOrientation() == kit::Image::Orientation::Up)
        return image;
    auto upright = kit::ImageContext::imageByDrawing(*image, image->size(), image->scale());
    return upright ? upright : image;
}
