#pragma once

#include "kit/ui/Geometry.h"

#include <memory>
#include <vector>

namespace kit {

class View;
class Window;

// One finger on the screen, from touch-down to lift-off. The window that delivers it keeps its
// location in window coordinates; the view is the one hit at touch-down.
class Touch {
public:
    enum class Phase {
        Began,
        Moved,
        Stationary,
        Ended,
        Cancelled,
    };

    Touch(std::weak_ptr<View> view, Window* window, Point windowLocation, double timestamp, int tapCount = 1);

    Phase phase() const { return m_phase; }
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    std::shared_ptr<View> view() const;
    Window* window() const { return m_window; }
    // The location in a view's coordinates; null means the window's.
    Point locationInView(const View*) const;
    Point previousLocationInView(const View*) const;

    // Moves the touch (the delivering window).
    void update(Phase, Point windowLocation, double timestamp);

private:
    Point convert(Point windowLocation, const View*) const;

    std::weak_ptr<View> m_view;
    Window* m_window = nullptr;
    Point m_location;
    Point m_previousLocation;
    double m_timestamp = 0;
    int m_tapCount = 1;
    Phase m_phase = Phase::Began;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// The touches of one delivery.
class Event {
public:
    explicit Event(TouchSet touches, double timestamp)
        : m_touches(std::move(touches))
        , m_timestamp(timestamp)
    {
    }
    const TouchSet& allTouches() const { return m_touches; }
    double timestamp() const { return m_timestamp; }

private:
    TouchSet m_touches;
    double m_timestamp;
};

}
