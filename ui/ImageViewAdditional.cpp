/*
 * Builds image views, measures their images and fills them with built-in or remote pictures. The
 * functions are static and keep no state of their own; loading and cancelling go through the one
 * shared image loader. setAvatarWithURL decides whether an address is worth loading and hands
 * those that are to setImageWithURL.
 */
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
    // These three are divisors below. A frame of zero width needs no test, as it makes the scale
    // 0.
    if (image.width <= 0 || image.height <= 0 || frame.height <= 0)
        return {};
    // The tighter axis sets the scale: a 200 x 100 image in a 100 x 100 frame has ratio 2 against
    // 1, so the scale is 100 / 200 and the result 100 x 50. Small images are scaled up in the same
    // way.
    double scale = image.width / image.height > frame.width / frame.height ? frame.width / image.width : frame.height / image.height;
    return { image.width * scale, image.height * scale };
}

kit::Size ImageViewAdditional::imageSize(const kit::ImageView& view)
{
    return view.image() ? view.image()->size() : kit::Size {};
}

void ImageViewAdditional::setImageWithURL(const std::shared_ptr<kit::ImageView>& view, const std::string& url,
    std::string_view placeholderName, kit::ImageLoaderOptions options, kit::ImageLoader::Completion completion)
{
    auto placeholder = placeholderName.empty() ? nullptr : kit::Image::imageNamed(placeholderName);
    kit::ImageLoader::shared().setImageWithURL(view, url, std::move(placeholder), options, std::move(completion));
}

void ImageViewAdditional::setAvatarWithURL(const std::shared_ptr<kit::ImageView>& view, const std::optional<std::string>& photoURL,
    kit::ImageLoader::Completion completion)
{
    if (!view)
        return;
    // The completion is not called on this path, since no load starts.
    if (!photoURL || photoURL->empty() || photoURL->find("default.jpg") != std::string::npos) {
        // A pending load of an earlier photo must not replace the built-in picture later.
        kit::ImageLoader::shared().cancelCurrentImageLoad(*view);
        view->setImage(kit::Image::imageNamed("avatar_default"));
        return;
    }
    setImageWithURL(view, *photoURL, "avatar_default", kit::ImageLoaderOptions::RetryFailed, std::move(completion));
}
