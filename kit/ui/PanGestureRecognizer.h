#pragma once

#include "kit/ui/GestureRecognizer.h"

#include <deque>
#include <functional>

namespace kit {

// Follows a dragging finger: begins once it has moved 10 points, then changes with every move
// and ends when it lifts. Continuous: its action runs at the start, on every move and at the end.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double MinimumMovement = 10;
    // The velocity is the finger's over this last stretch of (run-loop) time.
    static constexpr double VelocityWindow = 0.1;

    // How far the finger has moved since the gesture began (or since setTranslation); once it has
    // lifted, up to where it lifted.
    Point translationInView(const View*) const;
    void setTranslation(Point, const View*);
    // Points per second over the last VelocityWindow seconds, up to the latest move or, once the
    // finger has lifted, up to the lift: from where the finger was at the first of its touches in
    // that time to where it is, over the time between. A finger reports a touch only when it moves
    // (the window host sends none while the mouse rests), so one that rested for longer than that
    // before lifting has 0, and a flick at the end of a long drag has the flick's speed alone.
    // Also 0 when no time passed.
    Point velocityInView(const View*) const;

    // Asked once the finger has moved far enough, with the movement so far: false makes the
    // gesture fail instead of beginning, so a recognizer of another view can take the touch (a
    // scroll view's pan leaves a sideways swipe to others when it cannot scroll sideways).
    void setBeginsForMovement(std::function<bool(Point)> rule) { m_beginsForMovement = std::move(rule); }

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void reset() override;

private:
    struct Sample {
        Point point; // window coordinates
        double time;
    };
    // Keeps where the finger is at `time`, and forgets what the velocity no longer needs.
    void record(Point, double time);

    Point m_start; // window coordinates, where the finger came down
    Point m_origin; // window coordinates the translation counts from
    Point m_last;
    // The finger's touches, oldest first: those of the last VelocityWindow seconds, the newest
    // (the lift, once it has lifted) last.
    std::deque<Sample> m_recent;
    std::function<bool(Point)> m_beginsForMovement;
};

}
