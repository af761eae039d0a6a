#include "kit/ui/PanGestureRecognizer.h"

#include <cmath>

namespace kit {

Point PanGestureRecognizer::translationInView(const View*) const
{
    return { m_last.x - m_origin.x, m_last.y - m_origin.y };
}

void PanGestureRecognizer::setTranslation(Point t, const View*)
{
    m_origin = { m_last.x - t.x, m_last.y - t.y };
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (touches.empty())
        return;
    m_start = m_origin = m_last = touches.front()->locationInView(nullptr);
    m_lastTime = touches.front()->timestamp();
    m_velocity = {};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.empty())
        return;
    Point p = touches.front()->locationInView(nullptr);
    double t = touches.front()->timestamp();
    double dt = t - m_lastTime;
    m_velocity = dt > 0 ? Point { (p.x - m_last.x) / dt, (p.y - m_last.y) / dt } : Point {};
    m_last = p;
    m_lastTime = t;
    if (state() == State::Possible) {
        if (std::hypot(p.x - m_start.x, p.y - m_start.y) >= MinimumMovement) {
            if (m_beginsForMovement && !m_beginsForMovement({ p.x - m_start.x, p.y - m_start.y })) {
                setState(State::Failed);
                return;
            }
            m_origin = m_start;
            setState(State::Began);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_velocity = {};
}

}
