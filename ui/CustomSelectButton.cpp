/*
 * Places the title after the base layout has run, so that this position is the one that stays.
 */
#include "ui/CustomSelectButton.h"

#include "ui/ScreenSize.h"

void CustomSelectButton::layoutSubviews()
{
    kit::Button::layoutSubviews();
    double x = ScreenSize::isShort() ? 5 : 10;
    kit::Size title = titleLabel()->sizeThatFits({});
    titleLabel()->setFrame({ x, (frame().height() - title.height) / 2, title.width, title.height });
}
