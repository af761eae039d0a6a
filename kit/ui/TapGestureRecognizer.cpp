/*
 * Follows one touch from its start point: straying too far fails the gesture, and a lift while it
 * is still Possible is checked against the tap count.
 */
#include "kit/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (!touches.empty())
        m_start = touches.front()->locationInView(nullptr);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (state() != State::Possible || touches.empty())
        return;
    Point p = touches.front()->locationInView(nullptr);
    // Measured from the start, not the last move: 6 across and 8 down is exactly 10 and still
    // passes.
    if (std::hypot(p.x - m_start.x, p.y - m_start.y) > AllowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesEnded(touches, event);
    if (state() != State::Possible || touches.empty())
        return;
    // A one-tap recognizer also takes each tap of a quick series; a two-tap one every second tap.
    int required = std::max(1, m_numberOfTapsRequired);
    // With two required, tap 3 leaves remainder 1 and the state unchanged.
    if (touches.front()->tapCount() % required == 0)
        setState(State::Ended);
}

}
