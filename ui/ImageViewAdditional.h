#pragma once

#include "kit/images/ImageLoader.h"
#include "kit/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {
class ImageView;
}

// Helpers on image views.
class ImageViewAdditional {
public:
    // A new image view showing the named image at the image's size (an empty view for a name the
    // image set lacks).
    static std::shared_ptr<kit::ImageView> imageViewWithImageNamed(std::string_view name);
    // The size the view's image takes when drawn aspect-fit into the view's frame; zero without an
    // image or with an empty one.
    static kit::Size sizeForImageScaleAspectFit(const kit::ImageView&);
    // The size of the view's image in points; zero without an image.
    static kit::Size imageSize(const kit::ImageView&);

    // Loads a remote picture into the view through the shared image loader: the named placeholder
    // at once (none for an empty name), the picture when it arrives; an address that failed before
    // is tried again unless the options say otherwise. A reused row may call it again at any time:
    // the view shows only the last address asked for.
    static void setImageWithURL(const std::shared_ptr<kit::ImageView>&, const std::string& url, std::string_view placeholderName,
        kit::ImageLoaderOptions = kit::ImageLoaderOptions::RetryFailed, kit::ImageLoader::Completion = {});
    // A user's photo: "avatar_default" when there is no address or it is the service's default
    // photo (an address containing "default.jpg"), which loads nothing; otherwise the address
    // through the loader with "avatar_default" as placeholder, retrying a failed address.
    static void setAvatarWithURL(const std::shared_ptr<kit::ImageView>&, const std::optional<std::string>& photoURL,
        kit::ImageLoader::Completion = {});
};
