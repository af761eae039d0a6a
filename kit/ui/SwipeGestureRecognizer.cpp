/*
 * Decides a swipe by comparing the finger's position with where it came down, so only the total
 * displacement counts, not its speed. The first move that is clearly horizontal or vertical
 * settles the state: Ended if its direction is in the mask, Failed if not.
 */
#include "kit/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace kit {

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (!touches.empty())
        m_start = touches.front()->locationInView(nullptr);
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (state() != State::Possible || touches.empty())
        return;
    Point p = touches.front()->locationInView(nullptr);
    double dx = p.x - m_start.x;
    double dy = p.y - m_start.y;
    unsigned moved = 0;
    // A move of (40, 15) is a swipe to the right, as 15 < 20; (40, 25) fits neither axis, so a
    // later move can still decide.
    if (std::abs(dx) >= MinimumDistance && std::abs(dy) < std::abs(dx) / 2)
        moved = dx > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
    else if (std::abs(dy) >= MinimumDistance && std::abs(dx) < std::abs(dy) / 2)
        moved = dy > 0 ? SwipeDirectionDown : SwipeDirectionUp;
    if (!moved)
        return;
    setState((moved & m_direction) ? State::Ended : State::Failed);
}

}
