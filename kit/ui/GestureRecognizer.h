#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/TargetActionList.h"
#include "kit/ui/Touch.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class GestureRecognizer;
class View;

// Optional answers of a recognizer's delegate.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked when the recognizer is about to begin (or, for discrete gestures, to be recognized).
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Asked whether the recognizer may see a touch at all.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

// Turns the touches of its view (and the view's subviews) into one gesture. The window feeds it
// the touches before the hit view; when it recognizes, the view's touches are cancelled (if
// cancelsTouchesInView). Tests can also fire a recognizer directly (fire...), which goes through
// the same should-begin questions. The view owns its recognizers; view() is a back pointer.
class GestureRecognizer {
public:
    enum class State {
        Possible,
        Began,
        Changed,
        Ended, // also "recognized" for discrete gestures
        Cancelled,
        Failed,
    };
    using Action = TargetActionList<GestureRecognizer>::Action;

    GestureRecognizer() = default;
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Target-action: the action runs on every state change past Possible (once for a tap).
    void addTarget(const void* target, std::string action, Action);
    template<typename T, typename Arg>
    void addTarget(const std::shared_ptr<T>& target, std::string action, void (T::*method)(Arg*))
    {
        addTarget(target.get(), std::move(action), TargetActionList<GestureRecognizer>::weakCall(target, method));
    }
    // The same, named by the method itself: addTarget(self, KIT_ACTION(&Screen::handleSwipe)).
    template<typename T, typename Arg>
    void addTarget(const std::shared_ptr<T>& target, MemberAction<T, Arg> action)
    {
        addTarget(target, std::move(action.name), action.method);
    }
    // A view's own recognizer calling back into the view, which owns it and so outlives it.
    template<typename T, typename Arg>
    void addTarget(T* owner, MemberAction<T, Arg> action)
    {
        addTarget(owner, std::move(action.name), [owner, method = action.method](GestureRecognizer& sender) { (owner->*method)(dynamic_cast<Arg*>(&sender)); });
    }
    // Removes the target's pairs (every target when null) of the action (every action when none).
    void removeTarget(const void* target, std::optional<std::string> action = std::nullopt);

    View* view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool c) { m_cancelsTouchesInView = c; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { m_delegate = std::move(d); }

    // Where the gesture is (its touch, or the centroid of several), in a view's coordinates; null
    // means the window's.
    Point locationInView(const View*) const;
    size_t numberOfTouches() const { return m_touches.size(); }

    // Fed by the window with the touches that hit the view or its subviews.
    virtual void touchesBegan(const TouchSet&, const Event*);
    virtual void touchesMoved(const TouchSet&, const Event*);
    virtual void touchesEnded(const TouchSet&, const Event*);
    virtual void touchesCancelled(const TouchSet&, const Event*);
    // Back to Possible once a gesture is over; subclasses clear their own state too.
    virtual void reset();

    std::string className() const;

protected:
    // Moves to a new state. Leaving Possible for Began or Ended first asks the view and the
    // delegate; a refusal makes it Failed. Returns whether the state was taken.
    bool setState(State);
    void setLocation(Point windowLocation) { m_location = windowLocation; }
    TouchSet& trackedTouches() { return m_touches; }

private:
    friend class View;
    friend class Window;
    bool shouldBegin();

    View* m_view = nullptr;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    TargetActionList<GestureRecognizer> m_targets;
    TouchSet m_touches;
    Point m_location; // window coordinates
};

}
