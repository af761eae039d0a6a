#pragma once

#include "detail/RaceAttackDataView.h"

#include <string>
#include <utility>

// The rules of the figures bar the tests check as tables: the figures' texts and the parts' widths.
class RaceAttackDataViewTestApi {
public:
    static std::pair<std::string, std::string> figureTexts(long host, long guest, bool percentage)
    {
        return RaceAttackDataView::figureTexts(host, guest, percentage);
    }
    static std::pair<double, double> partWidths(long host, long guest, double barWidth)
    {
        return RaceAttackDataView::partWidths(host, guest, barWidth);
    }
};
