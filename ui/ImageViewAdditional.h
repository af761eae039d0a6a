#pragma once

#include "kit/ui/Geometry.h"

#include <memory>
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
};
