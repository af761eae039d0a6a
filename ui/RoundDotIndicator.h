#pragma once

#include "kit/ui/View.h"

#include <memory>

// The indicator of the day bar: a yellow circle of 25 points centred in it, or, while the bar's
// first button is selected (isFirst), a pill 20 points high and 6 points wider than the indicator
// on each side. Nothing shows while the indicator has no width.
class RoundDotIndicator : public kit::View {
public:
    // Frame = the key window's bounds.
    RoundDotIndicator();
    explicit RoundDotIndicator(const kit::Rect& frame);

    kit::View& roundDot() const { return *m_roundDot; }
    bool isFirst() const { return m_isFirst; }
    // Takes effect at the next layout.
    void setIsFirst(bool first) { m_isFirst = first; }

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<kit::View> m_roundDot;
    bool m_isFirst = false;
};
