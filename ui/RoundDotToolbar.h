#pragma once

#include "ui/IndicatorToolbar.h"

class RoundDotIndicator;

// The day bar: an IndicatorToolbar whose first button is 80 points wide (the others share the
// rest) and whose indicator, a RoundDotIndicator given through setIndicator, is a yellow dot
// behind the selected title, a pill when the first button is selected. Main thread.
class RoundDotToolbar : public IndicatorToolbar {
public:
    using IndicatorToolbar::IndicatorToolbar;

    // The indicator as the dot it must be; null when none or another view was given.
    std::shared_ptr<RoundDotIndicator> roundDotIndicator() const;

    // Animated, the dot also switches between pill and circle with the move.
    void indicatorMovingAnimated(bool animated) override;
    void layoutSubviews() override;

private:
    // Centred on the selected button, as wide as its title alone.
    kit::Rect dotFrame() const;
};
