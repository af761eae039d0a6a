#pragma once

#include "ui/LargeClickZoneButton.h"

// The favourite star of the match detail's navigation bar: a button with a large touch area whose
// picture stands centred and 5 points right of the centre. It has no title.
class RaceDetailFavButton : public LargeClickZoneButton {
public:
    using LargeClickZoneButton::LargeClickZoneButton;
    void layoutSubviews() override;
};
