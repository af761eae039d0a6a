/*
 * Lets the platform lay out the button first, then replaces the title and image frames with its
 * own.
 */
#include "ui/HLayoutButton.h"

void HLayoutButton::layoutSubviews()
{
    kit::Button::layoutSubviews();
    kit::Size size = frame().size;
    kit::Size title = titleLabel()->sizeThatFits({});
    kit::Size image = imageView()->image() ? imageView()->image()->size() : kit::Size {};
    // In a width of 100, a title of 40 and an image of 15 start at 20 and 65.
    double titleX = (size.width - title.width - image.width - 5) / 2;
    titleLabel()->setFrame({ titleX, (size.height - title.height) / 2, title.width, title.height });
    imageView()->setFrame({ titleX + title.width + 5, (size.height - image.height) / 2, image.width, image.height });
}
