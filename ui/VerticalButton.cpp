/*
 * Stacks a button's image above its title after the base class has done its own layout.
 */
#include "ui/VerticalButton.h"

void VerticalButton::layoutSubviews()
{
    ColorfulButton::layoutSubviews();
    auto image = currentImage();
    auto title = currentTitle();
    if (!image || !title)
        return;
    kit::Size size = frame().size;
    kit::Size imageSize = image->size();
    kit::Size titleSize = titleLabel()->sizeThatFits({ size.width, size.height - imageSize.height });
    // In a 60 wide button a 20 by 24 image starts at x = 20, and the title at y = 8 + 24 + 3 = 35.
    imageView()->setFrame({ (size.width - imageSize.width) / 2, 8, imageSize.width, imageSize.height });
    titleLabel()->setFrame({ (size.width - titleSize.width) / 2, 8 + imageSize.height + 3, titleSize.width, titleSize.height });
}
