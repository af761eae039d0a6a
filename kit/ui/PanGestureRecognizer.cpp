#include "kit/ui/PanGestureRecognizer.h"

#include <cmath>

namespace kit {

namespace {

// A touch counts within the velocity's window when it is younger than the window by more than
// this: run-loop times are sums of doubles, and a touch exactly one window old falls on either side
// by chance otherwise.
constexpr double WindowSlack = 1e-6;

}

Point PanGestureRecognizer::translationInView(const View*) const
{
    return { m_last.x - m_origin.x, m_last.y - m_origin.y };
}

void PanGestureRecognizer::setTranslation(Point t, const View*)
{
    m_origin = { m_last.x - t.x, m_last.y - t.y };
}

Point PanGestureRecognizer::velocityInView(const View*) const
{
    if (m_recent.size() < 2)
        return {};
    const Sample& first = m_recent.front();
    const Sample& last = m_recent.back();
    double elapsed = last.time - first.time;
    if (elapsed <= 0)
        return {};
    return { (last.point.x - first.point.x) / elapsed, (last.point.y - first.point.y) / elapsed };
}

void PanGestureRecognizer::record(Point p, double time)
{
    m_last = p;
    m_recent.push_back({ p, time });
    while (m_recent.size() > 1 && time - m_recent.front().time >= VelocityWindow - WindowSlack)
        m_recent.pop_front();
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (touches.empty())
        return;
    m_start = m_origin = touches.front()->locationInView(nullptr);
    m_recent.clear();
    record(m_start, touches.front()->timestamp());
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event* event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.empty())
        return;
    Point p = touches.front()->locationInView(nullptr);
    record(p, touches.front()->timestamp());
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
    // The lift is the finger's last touch: the time since its last move counts (a finger that rested
    // has no velocity), and so does a last stretch the lift alone reports.
    if (!touches.empty() && (state() == State::Began || state() == State::Changed))
        record(touches.front()->locationInView(nullptr), touches.front()->timestamp());
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_recent.clear();
}

}
