/*
 * Sets up the shared time-line bar for the match head: both constructors hand the base class one
 * fixed style, which points back to this class's icon lookup, and barFrame gives the strip where
 * the bar lies.
 */
#include "detail/RaceEventsGraphView.h"

#include "ui/ScreenSize.h"

namespace {

constexpr double RaceEventsGraphShortScreenMargin = 5;
constexpr double RaceEventsGraphMargin = 10;

const EventsTimelineBarView::Style HeadStyle {
    .halfImage = "race_detail_half",
    .shortTickImage = "race_detail_bar_line_short",
    .longTickImage = "race_detail_bar_line_long",
    .iconName = &RaceEventsGraphView::imageNameForEventType,
    .sideGoalDrop = 2,
    .halfSpansBar = false,
};

}

RaceEventsGraphView::RaceEventsGraphView()
    : RaceEventsGraphView(kit::Rect {})
{
}

RaceEventsGraphView::RaceEventsGraphView(const kit::Rect& frame)
    : EventsTimelineBarView(frame, HeadStyle)
{
}

const char* RaceEventsGraphView::imageNameForEventType(const std::optional<std::string>& type)
{
    if (!type)
        return nullptr;
    if (*type == "missed_penalty")
        return "race_detail_bar_missball";
    if (*type == "red_card")
        return "race_detail_bar_redcard";
    if (*type == "host_goal")
        return "race_detail_bar_host_football";
    if (*type == "guest_goal")
        return "race_detail_bar_guest_football";
    if (*type == "goal")
        return "race_detail_bar_football";
    return nullptr;
}

kit::Rect RaceEventsGraphView::barFrame() const
{
    const double margin = ScreenSize::isShort() ? RaceEventsGraphShortScreenMargin : RaceEventsGraphMargin;
    // Measured from the bottom edge: a view 320 wide and 60 high with a margin of 10 gives x 10, y
    // 42, width 300 and height 18. A view lower than 18 gives a negative y.
    return { margin, bounds().height() - BarHeight, bounds().width() - 2 * margin, BarHeight };
}
