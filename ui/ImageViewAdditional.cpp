#include "ui/ImageViewAdditional.h"

#include "kit/ui/ImageView.h"

std::shared_ptr<kit::ImageView> ImageViewAdditional::imageViewWithImageNamed(std::string_view name)
{
    return std::make_shared<kit::ImageView>(kit::Image::imageNamed(name));
}

kit::Size ImageViewAdditional::sizeForImageScaleAspectFit(const kit::ImageView& view)
{
    if (!view.image())
        return {};
    kit::Size image = view.image()->size();
    kit::Size frame = view.frame().size;
    if (image.width <= 0 || image.height <= 0 || frame.height <= 0)
        return {};
    double scale = image.width / image.height > frame.width / frame.height ? frame.width / image.width : frame.height / image.height;
    return { image.width * scale, image.height * scale };
}

kit::Size ImageViewAdditional::imageSize(const kit::ImageView& view)
{
    return view.image() ? view.image()->size() : kit::Size {};
}
