#pragma once

#include "kit/ui/GestureRecognizer.h"

#include <functional>

namespace kit {

// Follows a dragging finger: begins once it has moved 10 points, then changes with every move
// and ends when it lifts. Continuous: its action runs at the start, on every move and at the end.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double MinimumMovement = 10;

    // How far the finger has moved since the gesture began (or since setTranslation).
    Point translationInView(const View*) const;
    void setTranslation(Point, const View*);
    // Points per second over the last move, in virtual time (0 when no time passed).
    Point velocityInView(const View*) const { return m_velocity; }

    // Asked once the finger has moved far enough, with the movement so far: false makes the
    // gesture fail instead of beginning, so a recognizer of another view can take the touch (a
    // scroll view's pan leaves a sideways swipe to others when it cannot scroll sideways).
    void setBeginsForMovement(std::function<bool(Point)> rule) { m_beginsForMovement = std::move(rule); }

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void reset() override;

private:
    Point m_start; // window coordinates, where the finger came down
    Point m_origin; // window coordinates the translation counts from
    Point m_last;
    double m_lastTime = 0;
    Point m_velocity;
    std::function<bool(Point)> m_beginsForMovement;
};

}
