#pragma once

#include "kit/ui/Color.h"

#include <array>
#include <optional>
#include <string>

class ResPanKouDataBase;

// What one row of the odds history shows of a snapshot, worked out from the snapshot and the one
// taken before it (the next row; none for the oldest, whose figures then count as 0): the six
// column texts (minute, score, the three odds columns, time), the backgrounds of the score, first
// odds and line cells, and the minute's colour. Pure; any thread.
struct PanKouHistoryRowContent {
    // The markets of the odds history, in the chooser's order.
    enum class Market {
        Rang = 0,
        DaXiao = 1,
        Corner = 2,
        WinLose = 3,
    };
    static constexpr const char* RiseColor = "D8F0E1";
    static constexpr const char* FallColor = "FCD9D3";
    static constexpr const char* ChangeColor = "F04124";

    // The snapshot must be of the market's class (ResRangPanKouData, ResDaXiaoPanKouData,
    // ResCornerPanKouData, ResWinLosePanKouData); `previous` likewise or none.
    static PanKouHistoryRowContent make(Market, const ResPanKouDataBase& snapshot, const ResPanKouDataBase* previous);
    // An odds number as shown: "%.3f" above 0, else the localized "empty".
    static std::string oddsText(double odds);

    std::array<std::string, 6> texts;
    std::optional<kit::Color> scoreBackground;
    std::optional<kit::Color> oddsBackground;
    std::optional<kit::Color> lineBackground;
    kit::Color minuteColor;
};
