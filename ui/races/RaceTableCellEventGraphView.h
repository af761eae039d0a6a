#pragma once

#include "ui/races/EventsTimelineBarView.h"

#include <optional>
#include <string>

// The thin time-line bar of a match row, filling the whole view: the row hands it the match's
// time-line and sizes it. Main thread.
class RaceTableCellEventGraphView : public EventsTimelineBarView {
public:
    RaceTableCellEventGraphView();
    explicit RaceTableCellEventGraphView(const kit::Rect& frame);

    // The icon of an event type; null for a type without one.
    static const char* imageNameForEventType(const std::optional<std::string>& type);
};
