#include "ui/races/RaceArrayAdditional.h"

#include "kit/base/Localization.h"

#include <charconv>
#include <cmath>

namespace {

// The value of a line that is the "empty" text: it orders after every usual line.
constexpr double EmptyLineValue = 1000;

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a value of the span [first, last), which holds only what the number grammar allows, and
// gives what a C reader in single precision would: the nearest float, infinity past its range and
// zero (or a subnormal) below it.
float readFloat(const char* first, const char* last)
{
    float value = 0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc())
        return value;
    double wide = 0;
    result = std::from_chars(first, last, wide, std::chars_format::general);
    if (result.ec == std::errc())
        return static_cast<float>(wide);
    // Beyond even a double: the exponent's sign tells overflow from underflow.
    for (const char* p = first; p != last; ++p) {
        if (*p == 'e' || *p == 'E')
            return (p + 1 != last && p[1] == '-') ? 0.0f : HUGE_VALF;
    }
    return HUGE_VALF;
}

}

float raceLineLeadingNumber(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    const char* p = text->data();
    const char* end = p + text->size();
    while (p != end && isCSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Digits with an optional decimal point, at least one digit in all.
    const char* start = p;
    size_t digits = 0;
    while (p != end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        if (q != end && isDigit(*q)) {
            while (q != end && isDigit(*q))
                ++q;
            p = q;
        }
    }
    float value = readFloat(start, p);
    return negative ? -value : value;
}

double raceLineOrderValue(const std::optional<std::string>& text)
{
    if (text && *text == kit::localizedString("empty"))
        return EmptyLineValue;
    return static_cast<double>(raceLineLeadingNumber(text));
}

int raceLeagueWeight(const ResLeague* league)
{
    if (!league)
        return 0;
    return (league->isZuCai() ? 3 : 0) + (league->isJingCai() ? 2 : 0) + (league->isDanChang() ? 1 : 0);
}

bool raceHasCornerLine(const ResRace& race)
{
    const auto& line = race.raceStart() ? race.raceStart()->cornerHandicap() : std::nullopt;
    return line && *line != kit::localizedString("empty");
}

std::vector<std::vector<std::shared_ptr<ResRecommendDetail>>> sortRecommendByRace(const std::vector<std::shared_ptr<ResRecommendDetail>>& tips)
{
    return raceArrayDetail::groupInOrderOfFirstAppearance(tips, [](const ResRecommendDetail* tip) -> std::optional<std::string> {
        return tip && tip->race() ? tip->race()->id() : std::nullopt;
    });
}

std::string raceLeagueKey(const ResRace* race)
{
    return raceArrayDetail::leagueId(race).value_or(RaceNoLeagueKey);
}

std::string raceRangQiuKey(const ResRace* race)
{
    auto line = raceArrayDetail::openingHandicap(race);
    return line ? *line : kit::localizedString("empty");
}

std::string raceDaXiaoQiuKey(const ResRace* race)
{
    auto line = raceArrayDetail::openingOverUnder(race);
    return line ? *line : kit::localizedString("empty");
}
