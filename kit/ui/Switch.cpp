/*
 * Gives a control a fixed size, whatever frame is asked for, and a state that a tap flips. A tap
 * goes through touchesEnded, which calls setOn and then sends the event; setOn alone only stores
 * the state and asks for a redraw.
 */
#include "kit/ui/Switch.h"

namespace kit {

Switch::Switch()
    : Switch(Rect {})
{
}

Switch::Switch(const Rect& frame)
    : Control({ frame.origin, DefaultSize })
{
    setOpaque(false);
}

void Switch::setFrame(const Rect& frame)
{
    Control::setFrame({ frame.origin, DefaultSize });
}

void Switch::setOn(bool on, bool)
{
    if (m_on == on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event* event)
{
    // Decided before the base class handles the lift, while isTracking still describes this touch.
    bool flip = isTracking() && !touches.empty() && pointInside(touches.front()->locationInView(this), event);
    if (flip)
        setOn(!m_on, true);
    Control::touchesEnded(touches, event);
    // Sent last, so that handlers already find the new state.
    if (flip)
        sendActionsForControlEvents(ControlEventValueChanged);
}

std::vector<std::string> Switch::dumpAttributes() const
{
    auto out = Control::dumpAttributes();
    out.insert(out.begin(), m_on ? "on" : "off");
    return out;
}

}
