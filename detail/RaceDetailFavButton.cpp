/*
 * Lets the base class lay out the button, then moves the picture: one of 20 by 20 in a 44 by 44
 * button lands at x 17, y 12.
 */
#include "detail/RaceDetailFavButton.h"

#include "kit/ui/ImageView.h"

namespace {

constexpr double ImageShiftRight = 5;

}

void RaceDetailFavButton::layoutSubviews()
{
    LargeClickZoneButton::layoutSubviews();
    auto* image = imageView();
    if (!image || !image->image())
        return;
    kit::Size size = image->image()->size();
    kit::Rect all = bounds();
    image->setFrame({ (all.width() - size.width) / 2 + ImageShiftRight, (all.height() - size.height) / 2, size.width, size.height });
}
