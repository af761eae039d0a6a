#include "ui/CustomSelectButton.h"

#include "kit/ui/Screen.h"

void CustomSelectButton::layoutSubviews()
{
    kit::Button::layoutSubviews();
    double screenHeight = kit::Screen::mainScreen().bounds().height();
    double x = screenHeight == 480 || screenHeight == 568 ? 5 : 10;
    kit::Size title = titleLabel()->sizeThatFits({});
    titleLabel()->setFrame({ x, (frame().height() - title.height) / 2, title.width, title.height });
}
