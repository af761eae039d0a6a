#pragma once

#include "ui/ColorfulButton.h"

// A ColorfulButton with its image 8 points from the top and its title 3 points under the image,
// both centred horizontally; a button without an image or without a title keeps the usual layout.
class VerticalButton : public ColorfulButton {
public:
    using ColorfulButton::ColorfulButton;

    void layoutSubviews() override;
};
