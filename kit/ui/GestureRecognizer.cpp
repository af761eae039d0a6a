/*
 * Holds the state, touches and location of a gesture and calls its targets as the state moves.
 * State changes go through setState, which consults shouldBegin before Possible turns into Began
 * or Ended. The began, moved and ended handlers here only record touches and location, leaving
 * recognition to subclasses. Between gestures, reset returns to Possible and forgets the touches.
 */
#include "kit/ui/GestureRecognizer.h"

#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

void GestureRecognizer::addTarget(const void* target, std::string action, Action call)
{
    // A recognizer has one kind of event, so pairs are added and sent with bit 1.
    m_targets.add(target, std::move(action), 1, std::move(call));
}

void GestureRecognizer::removeTarget(const void* target, std::optional<std::string> action)
{
    m_targets.remove(target, action, ~0ul);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Cancelling must come before reset, which changes the state without telling the targets.
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        setState(State::Cancelled);
    if (!enabled)
        reset();
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (!view)
        return m_location;
    return view->convertPointFrom(m_location, nullptr);
}

bool GestureRecognizer::shouldBegin()
{
    if (!m_enabled)
        return false;
    if (m_view && !m_view->gestureRecognizerShouldBegin(*this))
        return false;
    // An expired or unset delegate counts as consent.
    if (auto d = m_delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this))
        return false;
    return true;
}

bool GestureRecognizer::setState(State state)
{
    // Only the step out of Possible is questioned; going from Began to Ended is not asked again.
    if (m_state == State::Possible && (state == State::Began || state == State::Ended)) {
        if (!shouldBegin()) {
            m_state = State::Failed;
            return false;
        }
    }
    m_state = state;
    // Possible and Failed are taken silently, so targets never hear of a gesture that did not
    // start.
    if (state != State::Possible && state != State::Failed)
        m_targets.send(*this, 1);
    return true;
}

void GestureRecognizer::reset()
{
    m_state = State::Possible;
    m_touches.clear();
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event*)
{
    for (const auto& t : touches)
        m_touches.push_back(t);
    // Only the first touch sets the location here; a subclass can place it elsewhere with
    // setLocation.
    if (!touches.empty())
        m_location = touches.front()->locationInView(nullptr);
}

void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event*)
{
    if (!touches.empty())
        m_location = touches.front()->locationInView(nullptr);
}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event*)
{
    if (!touches.empty())
        m_location = touches.front()->locationInView(nullptr);
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event*)
{
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
    else if (m_state == State::Possible)
        m_state = State::Failed;
}

std::string GestureRecognizer::className() const
{
    // The class is polymorphic, so typeid of the object names the actual subclass.
    return demangledClassName(typeid(*this));
}

}
