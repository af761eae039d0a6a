#pragma once

#include "kit/ui/MemberAction.h"
#include "kit/ui/TargetActionList.h"
#include "kit/ui/View.h"

#include <optional>
#include <string>

namespace kit {

// Control states are bits; a control's state() is their combination (a selected control being
// pressed is ControlStateSelected | ControlStateHighlighted = 5).
enum ControlState : unsigned long {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum ControlEvent : unsigned long {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x00000FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    ControlEventAllEvents = 0xFFFFFFFF,
};

enum class ContentHorizontalAlignment {
    Center,
    Left,
    Right,
    Fill,
};

enum class ContentVerticalAlignment {
    Center,
    Top,
    Bottom,
    Fill,
};

// A view that turns touches into control events and sends them to its targets. A touch that
// begins in an enabled control highlights it (TouchDown), follows it in and out (highlight and
// drag events), and ends in TouchUpInside or TouchUpOutside. A disabled control takes the touch
// and does nothing with it.
class Control : public View {
public:
    using Action = TargetActionList<Control>::Action;

    Control();
    explicit Control(const Rect& frame);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool);
    unsigned long state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontalAlignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return m_verticalAlignment; }
    void setContentVerticalAlignment(ContentVerticalAlignment);

    // Target-action. A pair is known by its target (an identity) and its action name; adding the
    // same pair again adds events to it. The call runs for any of the pair's events.
    void addTarget(const void* target, std::string action, unsigned long events, Action);
    // A member function of a target held weakly, called with this control as its sender.
    template<typename T, typename Arg>
    void addTarget(const std::shared_ptr<T>& target, std::string action, unsigned long events, void (T::*method)(Arg*))
    {
        addTarget(target.get(), std::move(action), events, TargetActionList<Control>::weakCall(target, method));
    }
    // The same, named by the method itself: addTarget(self, KIT_ACTION(&Screen::buttonClick), events).
    template<typename T, typename Arg>
    void addTarget(const std::shared_ptr<T>& target, MemberAction<T, Arg> action, unsigned long events)
    {
        addTarget(target, std::move(action.name), events, action.method);
    }
    // A view's own subview calling back into the view, which owns it and so outlives it.
    template<typename T, typename Arg>
    void addTarget(T* owner, MemberAction<T, Arg> action, unsigned long events)
    {
        addTarget(owner, std::move(action.name), events, [owner, method = action.method](Control& sender) { (owner->*method)(dynamic_cast<Arg*>(&sender)); });
    }
    // Removes the events from the target's pairs (every target when null) of the action (every
    // action when none).
    void removeTarget(const void* target, std::optional<std::string> action, unsigned long events);
    std::vector<const void*> allTargets() const { return m_targets.allTargets(); }
    unsigned long allControlEvents() const { return m_targets.allEvents(); }
    std::vector<std::string> actionsForTarget(const void* target, unsigned long event) const { return m_targets.actionsForTarget(target, event); }
    // Calls the pairs of the events, in the order they were added.
    virtual void sendActionsForControlEvents(unsigned long events);

    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void touchesCancelled(const TouchSet&, const Event*) override;
    // While enabled.
    bool handlesOwnTaps() const override { return isEnabled(); }

    std::vector<std::string> dumpAttributes() const override;

protected:
    // Called after enabled, selected or highlighted changed, so subclasses restyle.
    virtual void stateDidChange();

private:
    TargetActionList<Control> m_targets;
    ContentHorizontalAlignment m_horizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment m_verticalAlignment = ContentVerticalAlignment::Center;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

}
