#pragma once

#include "kit/ui/GestureRecognizer.h"

namespace kit {

// Recognizes a tap: the finger lifts within 10 points of where it came down, on every
// numberOfTapsRequired-th tap of a quick series (so a one-tap recognizer takes both taps of a
// double tap). Discrete: its action runs once, when recognized.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double AllowableMovement = 10;

    int numberOfTapsRequired() const { return m_numberOfTapsRequired; }
    void setNumberOfTapsRequired(int n) { m_numberOfTapsRequired = n; }

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;

private:
    int m_numberOfTapsRequired = 1;
    Point m_start; // window coordinates
};

}
