#pragma once

#include "kit/ui/Button.h"

// A button whose touch area is its bounds grown, about their centre, to at least 44 x 44 points;
// its frame and drawing stay as they are.
class LargeClickZoneButton : public kit::Button {
public:
    static constexpr double MinimumTouchSide = 44;

    using kit::Button::Button;

    bool pointInside(kit::Point, const kit::Event*) const override;

    // The bounds grown on each axis shorter than `minimumSide` to that length, about their centre.
    static kit::Rect touchArea(const kit::Rect& bounds, double minimumSide);
};
