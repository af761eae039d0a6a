/*
 * Keeps a touch's current and previous locations in window coordinates and converts them only when
 * asked, so the answer follows a view that moves or scrolls during the touch.
 */
#include "kit/ui/Touch.h"

#include "kit/ui/View.h"

namespace kit {

Touch::Touch(std::weak_ptr<View> view, Window* window, Point windowLocation, double timestamp, int tapCount)
    : m_view(std::move(view))
    , m_window(window)
    , m_location(windowLocation)
    , m_previousLocation(windowLocation)
    , m_timestamp(timestamp)
    , m_tapCount(tapCount)
{
}

std::shared_ptr<View> Touch::view() const
{
    // Null once the view is destroyed, since the touch does not own it.
    return m_view.lock();
}

Point Touch::convert(Point windowLocation, const View* view) const
{
    if (!view)
        return windowLocation;
    return view->convertPointFrom(windowLocation, nullptr);
}

Point Touch::locationInView(const View* view) const
{
    return convert(m_location, view);
}

Point Touch::previousLocationInView(const View* view) const
{
    return convert(m_previousLocation, view);
}

void Touch::update(Phase phase, Point windowLocation, double timestamp)
{
    // Must come before the new location is stored, or both locations would be equal.
    m_previousLocation = m_location;
    m_location = windowLocation;
    m_phase = phase;
    m_timestamp = timestamp;
}

}
