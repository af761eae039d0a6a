#pragma once

#include "kit/ui/Button.h"

// A button whose title sits at its fitting size, centred vertically, 5 points from the left edge
// on the 480- and 568-point-high screens and 10 points on the others.
class CustomSelectButton : public kit::Button {
public:
    using kit::Button::Button;

    void layoutSubviews() override;
};
