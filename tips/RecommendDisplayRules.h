#pragma once

#include "kit/ui/Color.h"

#include <optional>
#include <string>

class ResRecommendDetail;
class ResRace;

// What every tip list and the tip detail show of a tip, decided in one place: whether it is
// charged, whether its pick may be shown and the text that stands for it, and how its result
// reads. Pure functions of the tip, the match phase the list hands in and the current session.
class RecommendDisplayRules {
public:
    // The match phases of ResRace::raceStatus.
    static constexpr long PhaseFinished = 3;

    // Whether a coin field reads as a non-zero number: a number whose first significant character
    // (after blanks, a sign and leading zeros) is a digit 1 to 9, or the letters Y/y/T/t. An empty
    // text or none is zero.
    static bool isNonZeroCoin(const std::optional<std::string>&);
    static bool isCharged(const ResRecommendDetail&);
    // Whether the signed-in user posted the tip (never when nobody is logged in or the tip has no
    // author).
    static bool isOwnedByViewer(const ResRecommendDetail&);
    // Whether the rules let the viewer read the pick: a free tip, a bought one, one's own, or one
    // on a finished match (`raceStatus` as the list hands it in).
    static bool mayReadPick(const ResRecommendDetail&, long raceStatus);
    // The pick text: the tip's own when the rules allow it and the answer carries it (side and
    // odds), else the localized "recommend_need_charge" for a charged tip (an empty text for a free
    // one without a pick).
    static std::string pickText(const ResRecommendDetail&, long raceStatus);
    // The match phase of the tip's own match; 0 without one.
    static long raceStatusOf(const ResRecommendDetail&);

    // The result's key ("recommend_result_win"...) and colour; none for a code of no meaning
    // (such as -100, not settled).
    struct Result {
        const char* key;
        kit::Color color;
    };
    static std::optional<Result> result(long code);
    // The stamp picture of the detail screen: the result's own, "recommend_result_invalid" for
    // any other code; none while not settled (-100).
    static std::optional<std::string> stampImageName(long code);
    // The market picture of a tip's market text; none for a market the app does not know.
    static std::optional<std::string> marketImageName(const std::optional<std::string>& type);
};
