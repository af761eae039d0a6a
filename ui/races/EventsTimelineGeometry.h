#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Where the parts of a match's time-line bar go, along a bar of a given width: the elapsed fill,
// one icon per event at its minute and a tick every five minutes. The match row's bar
// (RaceTableCellEventGraphView) and the match detail's bar draw by it, each with its own pictures
// and offsets. Pure functions; any thread.
class EventsTimelineGeometry {
public:
    static constexpr long TickMinutes = 5;
    // Matches shorter than this get no tick.
    static constexpr long TickMinimumLength = 6;

    // The width of the elapsed fill: barWidth × status ÷ fullTime. Nothing is filled for a match
    // length below 1 minute or a minute below 0; a minute beyond the length gives a fill wider
    // than the bar (the bar clips it).
    static double fillWidth(double barWidth, long status, long fullTime);

    // The centre of each event's icon, from the bar's start, in the events' order: at
    // barWidth × minute ÷ fullTime, at most barWidth (events after the last minute stand at the
    // end); a minute below 0 counts as 0. An event at the same minute as the one before it (the
    // first is compared with minute 0) moves `sameMinuteShift` to the right, once. Without a usable
    // length (below 1 minute) every icon stands at the start, with the same nudges.
    static std::vector<double> iconCentres(std::span<const long> minutes, double barWidth, long fullTime, double sameMinuteShift);

    // The centres of the ticks, one per multiple of 5 minutes strictly below the length (5, 10,
    // ..., 85 for 90 minutes); none for a length below 6 minutes.
    static std::vector<double> tickCentres(double barWidth, long fullTime);
    // Whether the tick at `index` (from 0) is a long one: those of the multiples of 10 minutes.
    static bool isLongTick(std::size_t index) { return index % 2 == 1; }
};
