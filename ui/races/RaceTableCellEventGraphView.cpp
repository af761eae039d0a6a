/*
 * Sets up the general time-line bar for match rows: both constructors lead to the base class with
 * one constant style, which names the pictures and carries the event-type lookup.
 */
#include "ui/races/RaceTableCellEventGraphView.h"

namespace {

// The icon lookup is passed as a function pointer, so the signature of imageNameForEventType()
// must stay what the style expects.
const EventsTimelineBarView::Style RowStyle {
    .halfImage = "tabel_event_graph_half",
    .shortTickImage = "tabel_event_graph_line_short",
    .longTickImage = "tabel_event_graph_line_long",
    .iconName = &RaceTableCellEventGraphView::imageNameForEventType,
    .sideGoalDrop = 1,
    .halfSpansBar = true,
};

}

RaceTableCellEventGraphView::RaceTableCellEventGraphView()
    : RaceTableCellEventGraphView(kit::Rect {})
{
}

RaceTableCellEventGraphView::RaceTableCellEventGraphView(const kit::Rect& frame)
    : EventsTimelineBarView(frame, RowStyle)
{
}

// Matching is exact and case-sensitive. The results are string literals, so the caller never frees
// them.
const char* RaceTableCellEventGraphView::imageNameForEventType(const std::optional<std::string>& type)
{
    if (!type)
        return nullptr;
    if (*type == "missed_penalty")
        return "tabel_event_graph_miss";
    if (*type == "red_card")
        return "tabel_event_graph_red";
    if (*type == "host_goal")
        return "tabel_event_graph_host_goal";
    if (*type == "guest_goal")
        return "tabel_event_graph_guest_goal";
    if (*type == "goal")
        return "tabel_event_graph_goal";
    return nullptr;
}
