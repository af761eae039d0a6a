/*
 * Places a row's icon and text by hand after the base class has done its own layout, so the text
 * starts where the icon now shown ends.
 */
#include "detail/RaceEventTableViewCell.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double ImageLeft = 10;
constexpr double TextGap = 10;

}

void RaceEventTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const double h = contentView()->bounds().height();
    auto* image = imageView();
    kit::Size icon = ImageViewAdditional::imageSize(*image);
    image->setFrame({ ImageLeft, (h - icon.height) / 2, icon.width, icon.height });
    auto* text = textLabel();
    text->setNumberOfLines(1);
    // Fitting comes first, as the fitted height is what centres the text below.
    text->sizeToFit();
    kit::Size size = text->frame().size;
    text->setFrame({ image->frame().maxX() + TextGap, (h - size.height) / 2, size.width, size.height });
}
