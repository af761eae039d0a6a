/*
 * Leaves resizing, encoding and quality to kit::UploadEncoding, and redraws images that are not
 * upright through kit::ImageContext.
 */
#include "ui/ImageAddition.h"

#include "kit/render/ImageContext.h"
#include "kit/render/UploadEncoding.h"

std::shared_ptr<const kit::Image> ImageAddition::resizeImage(const kit::Image& image, kit::Size size)
{
    return kit::UploadEncoding::resizeImage(image, size);
}

std::optional<kit::Bytes> ImageAddition::handleImageAndReturnData(const kit::Image& image)
{
    return kit::UploadEncoding::encode(image);
}

double ImageAddition::uploadQuality(kit::Size size)
{
    return kit::UploadEncoding::quality(size);
}

std::shared_ptr<const kit::Image> ImageAddition::imageFixedOrientation(const std::shared_ptr<const kit::Image>& image)
{
    // Null must be caught before the orientation is read; null and upright images come back as the
    // same pointer, without a redraw.
    if (!image || image->imageOrientation() == kit::Image::Orientation::Up)
        return image;
    auto upright = kit::ImageContext::imageByDrawing(*image, image->size(), image->scale());
    return upright ? upright : image;
}
