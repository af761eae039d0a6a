#pragma once

#include "ui/races/EventsTimelineBarView.h"

#include <optional>
#include <string>

// The time-line bar of the match head: a bar as long as the match in the bottom 18 points of the
// view, 10 points in from each side (5 on the shortest screens); taller icons reach above the bar.
// Main thread.
class RaceEventsGraphView : public EventsTimelineBarView {
public:
    static constexpr double BarHeight = 18;

    RaceEventsGraphView();
    explicit RaceEventsGraphView(const kit::Rect& frame);

    // The icon of an event type on this bar; null for a type without one.
    static const char* imageNameForEventType(const std::optional<std::string>& type);

protected:
    kit::Rect barFrame() const override;
};
