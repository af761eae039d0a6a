/*
 * Places things along the bar by one proportion, minute over match length times bar width; each
 * function guards its division against a length below 1 and keeps no state.
 */
#include "ui/races/EventsTimelineGeometry.h"

#include <algorithm>

double EventsTimelineGeometry::fillWidth(double barWidth, long status, long fullTime)
{
    if (fullTime < 1 || status <= 0)
        return 0;
    return barWidth * static_cast<double>(status) / static_cast<double>(fullTime);
}

std::vector<double> EventsTimelineGeometry::iconCentres(std::span<const long> minutes, double barWidth, long fullTime, double sameMinuteShift)
{
    std::vector<double> centres;
    centres.reserve(minutes.size());
    long previous = 0;
    for (long raw : minutes) {
        long minute = std::max(raw, 0L);
        double x = fullTime >= 1 ? std::min(barWidth, barWidth * static_cast<double>(minute) / static_cast<double>(fullTime)) : 0;
        // The nudge follows the cap, so a repeated minute at the end can stand past barWidth. It
        // does not add up: minutes 45, 45, 45 of 90 on a 180-wide bar give 90, then 90 + shift
        // twice.
        if (minute == previous)
            x += sameMinuteShift;
        previous = minute;
        centres.push_back(x);
    }
    return centres;
}

std::vector<double> EventsTimelineGeometry::tickCentres(double barWidth, long fullTime)
{
    std::vector<double> centres;
    if (fullTime < TickMinimumLength)
        return centres;
    for (long minute = TickMinutes; minute < fullTime; minute += TickMinutes)
        centres.push_back(barWidth * static_cast<double>(minute) / static_cast<double>(fullTime));
    return centres;
}
