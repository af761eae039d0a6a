#pragma once

#include "kit/ui/GestureRecognizer.h"

namespace kit {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

// Recognizes a swipe in one of its directions: the finger travels at least 30 points that way
// while straying sideways less than half as far. Discrete.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double MinimumDistance = 30;

    unsigned direction() const { return m_direction; }
    void setDirection(unsigned d) { m_direction = d; }

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;

private:
    unsigned m_direction = SwipeDirectionRight;
    Point m_start; // window coordinates
};

}
