/*
 * Turns one odds snapshot, and the one taken before it, into the texts and cell colours of a
 * history row. make reads the score figures of both through figuresOf, fills the odds columns by
 * market, then lets the trend add an arrow and a background. The order matters near the end: the
 * arrow is wrapped around the finished text of column 2, and the minute's colour is chosen by
 * looking at the finished minute text. Nothing is kept between calls.
 */
#include "detail/PanKouHistoryRowContent.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/DateHelpers.h"
#include "service/models/ResCornerPanKouData.h"
#include "service/models/ResDaXiaoPanKouData.h"
#include "service/models/ResRangPanKouData.h"
#include "service/models/ResWinLosePanKouData.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"

namespace {

constexpr const char* TimePattern = "HH:mm";
constexpr const char* MinuteFormat = "%.0f'";
constexpr const char* ScoreFormat = "%ld:%ld";
constexpr const char* OddsFormat = "%.3f";
constexpr const char* RiseFormat = "%@↑";
constexpr const char* FallFormat = "%@↓";

struct Figures {
    long host = 0;
    long guest = 0;
};

// The corner market compares corners; the other markets compare goals, through the base class
// ResGoalPanKouData. A null snapshot or one of an unfitting class counts as 0:0.
Figures figuresOf(PanKouHistoryRowContent::Market market, const ResPanKouDataBase* snapshot)
{
    if (!snapshot)
        return {};
    if (market == PanKouHistoryRowContent::Market::Corner) {
        if (auto* corner = dynamic_cast<const ResCornerPanKouData*>(snapshot))
            return { corner->hostCorner(), corner->guestCorner() };
        return {};
    }
    if (auto* goals = dynamic_cast<const ResGoalPanKouData*>(snapshot))
        return { goals->hostGoal(), goals->guestGoal() };
    return {};
}

std::string textOrEmpty(const std::optional<std::string>& text)
{
    return text ? DisplayText::name(*text) : kit::localizedString("empty");
}

}

std::string PanKouHistoryRowContent::oddsText(double odds)
{
    // Zero and negative odds have no number to show; 1.85 becomes "1.850".
    return odds > 0 ? kit::format(OddsFormat, { odds }) : kit::localizedString("empty");
}

PanKouHistoryRowContent PanKouHistoryRowContent::make(Market market, const ResPanKouDataBase& snapshot, const ResPanKouDataBase* previous)
{
    PanKouHistoryRowContent content;
    const std::string empty = kit::localizedString("empty");
    Figures now = figuresOf(market, &snapshot);
    Figures before = figuresOf(market, previous);
    // Only a rise in either figure marks the score: 1:0 after 0:0 is marked, 0:0 after 1:0 is not.
    // With no previous snapshot the comparison is with 0:0, so an oldest row at 1:0 is marked too.
    if (now.host > before.host || now.guest > before.guest)
        content.scoreBackground = kit::Color::colorWithHexRGB(ChangeColor);

    // A status of 0 or below means no minute, and then the score is a dash even if the snapshot
    // carries figures.
    const bool hasMinute = snapshot.status() > 0;
    content.texts[0] = hasMinute ? kit::format(MinuteFormat, { snapshot.status() }) : empty;
    content.texts[1] = hasMinute ? kit::format(ScoreFormat, { now.host, now.guest }) : std::string("-");

    switch (market) {
    case Market::Rang:
        // If the cast fails, texts 2 to 4 stay blank strings instead of the localized "empty"; the
        // same holds for the other markets.
        if (auto* rang = dynamic_cast<const ResRangPanKouData*>(&snapshot)) {
            content.texts[2] = oddsText(rang->hostRangfenSp());
            content.texts[3] = textOrEmpty(rang->hostRangfen());
            content.texts[4] = oddsText(rang->guestRangfenSp());
        }
        break;
    case Market::DaXiao:
        if (auto* daxiao = dynamic_cast<const ResDaXiaoPanKouData*>(&snapshot)) {
            content.texts[2] = oddsText(daxiao->daxiaoUpSp());
            content.texts[3] = textOrEmpty(daxiao->daxiaoBet());
            content.texts[4] = oddsText(daxiao->daxiaoLowSp());
        }
        break;
    case Market::Corner:
        if (auto* corner = dynamic_cast<const ResCornerPanKouData*>(&snapshot)) {
            content.texts[2] = oddsText(corner->cornerUpSp());
            content.texts[3] = textOrEmpty(corner->cornerbet());
            content.texts[4] = oddsText(corner->cornerLowSp());
        }
        break;
    case Market::WinLose:
        if (auto* winLose = dynamic_cast<const ResWinLosePanKouData*>(&snapshot)) {
            content.texts[2] = textOrEmpty(winLose->hostSp());
            content.texts[3] = textOrEmpty(winLose->tieSp());
            content.texts[4] = textOrEmpty(winLose->guestSp());
        }
        break;
    }
    auto time = snapshot.addTime();
    content.texts[5] = time ? DateHelpers::stringWithFormat(*time, TimePattern).value_or("") : std::string();

    // A snapshot the server gave no trend is unchanged: it gets no mark.
    if (snapshot.hasTrend()) {
        if (snapshot.trend() == 0)
            content.lineBackground = kit::Color::colorWithHexRGB(ChangeColor);
        // The arrow goes around the text already in column 2, so "1.850" with trend 1 becomes
        // "1.850↑". Trends other than 0, 1 and -1 leave no mark.
        if (snapshot.trend() == 1) {
            content.oddsBackground = kit::Color::colorWithHexRGB(RiseColor);
            content.texts[2] = kit::format(RiseFormat, { content.texts[2] });
        } else if (snapshot.trend() == -1) {
            content.oddsBackground = kit::Color::colorWithHexRGB(FallColor);
            content.texts[2] = kit::format(FallFormat, { content.texts[2] });
        }
    }
    content.minuteColor = content.texts[0] == empty ? ColorAdditional::textBlackColor() : kit::Color::redColor();
    return content;
}
