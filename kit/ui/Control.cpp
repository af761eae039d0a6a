/*
 * Turns touches into control events and keeps the enabled, selected and highlighted flags that a
 * control's look depends on. Each flag setter ignores an unchanged value, then marks the layer
 * changed and calls stateDidChange, the one hook for restyling. A touch runs as a sequence:
 * touchesBegan starts tracking, and the later touch handlers return early without it. They update
 * tracking and highlight first and send actions last, so an action reads the settled state.
 */
#include "kit/ui/Control.h"

namespace kit {

Control::Control()
    : Control(Rect {})
{
}

Control::Control(const Rect& frame)
    : View(frame)
{
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    layer().markChanged();
    // The flag is written directly so that the single stateDidChange below covers both changes;
    // setHighlighted would trigger a second restyle.
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    layer().markChanged();
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    layer().markChanged();
    stateDidChange();
}

unsigned long Control::state() const
{
    // The flags combine freely: disabled and selected gives 2 | 4 = 6, and no flag set leaves 0.
    unsigned long s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::stateDidChange()
{
    setNeedsDisplay();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    m_horizontalAlignment = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    m_verticalAlignment = a;
    setNeedsLayout();
}

void Control::addTarget(const void* target, std::string action, unsigned long events, Action call)
{
    m_targets.add(target, std::move(action), events, std::move(call));
}

void Control::removeTarget(const void* target, std::optional<std::string> action, unsigned long events)
{
    m_targets.remove(target, action, events);
}

void Control::sendActionsForControlEvents(unsigned long events)
{
    // The lock yields null for a control that no shared_ptr owns, and then nothing is kept alive
    // during the send.
    auto self = weak_from_this().lock(); // an action may remove the control from its owner
    m_targets.send(*this, events);
}

void Control::touchesBegan(const TouchSet& touches, const Event*)
{
    if (!m_enabled || touches.empty())
        return;
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    // A second quick tap sends both bits in one call, 1 | 2 = 3.
    sendActionsForControlEvents(touches.front()->tapCount() > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat) : ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (!m_tracking || touches.empty())
        return;
    bool inside = pointInside(touches.front()->locationInView(this), event);
    bool wasInside = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    unsigned long events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a bit to the drag event: leaving sends 8 | 32 = 40, coming back 4 |
    // 16 = 20.
    if (inside != wasInside)
        events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (!m_tracking || touches.empty())
        return;
    bool inside = pointInside(touches.front()->locationInView(this), event);
    // Cleared before the send, so isTracking() is already false inside the actions.
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event*)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

std::vector<std::string> Control::dumpAttributes() const
{
    std::vector<std::string> out;
    if (m_selected)
        out.push_back("selected");
    if (m_highlighted)
        out.push_back("highlighted");
    if (!m_enabled)
        out.push_back("disabled");
    return out;
}

}
