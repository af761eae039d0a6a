#pragma once

#include "kit/ui/Button.h"

// A button with its title first and its image 5 points after it, the pair centred in the button.
class HLayoutButton : public kit::Button {
public:
    using kit::Button::Button;

    void layoutSubviews() override;
};
