/*
 * Builds the texts, colours and flags of a match row from a match and the list's options, without
 * touching a view. make() starts from a default content and fills it in steps: flags, status,
 * names, scores, start time, the two odds lines and, last, the name highlight. What a step skips
 * keeps its default, as the scores do for a match that has not begun. The score and odds helpers
 * accept null records, so a match with missing parts still gives a row.
 */
#include "ui/races/RaceRowContent.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/DateHelpers.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRaceLive.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/alerts/LiveRaceGoalFlash.h"

namespace {

constexpr const char* StartTimePattern = "yyyy/MM/dd HH:mm";
// The first placeholder takes the localized caption, the others the handicap, over/under and
// corner lines; the argument list in oddsLine() must keep this order, in both formats.
constexpr const char* OddsLineFormat = "%@：%@ / %@ / %@";
constexpr const char* OddsLineFormatNarrow = "%@：%@/%@/%@";
// The state text of a match in its first half.
constexpr const char* FirstHalfState = "F";

std::string countText(unsigned long count)
{
    return kit::format("%lu", { count });
}

// A card count as a badge text: empty for none.
std::string cardText(unsigned long count)
{
    return count == 0 ? std::string() : countText(count);
}

// Three forms of absence count as no value: no text, a blank text and the "empty" text, which the
// caller looks up once for its three checks.
bool holdsValue(const std::optional<std::string>& line, const std::string& empty)
{
    return line && !line->empty() && *line != empty;
}

// Without a score record the goals and corners read "0" while the card badges stay blank, because
// cardText() turns 0 into an empty string.
void fillScores(RaceRowContent& content, const ResScore* score)
{
    content.hostScore = countText(score ? score->hostGoal() : 0);
    content.guestScore = countText(score ? score->guestGoal() : 0);
    content.hostCorner = countText(score ? score->hostCorner() : 0);
    content.guestCorner = countText(score ? score->guestCorner() : 0);
    content.hostYellowCard = cardText(score ? score->hostYellowCard() : 0);
    content.guestYellowCard = cardText(score ? score->guestYellowCard() : 0);
    content.hostRedCard = cardText(score ? score->hostRedCard() : 0);
    content.guestRedCard = cardText(score ? score->guestRedCard() : 0);
}

// Paints the name of a team whose goal the live list found, until the record's end.
void fillHighlight(RaceRowContent& content, const ResRace& race, const RaceRowOptions& options)
{
    const std::string raceId = race.id().value_or("");
    const std::optional<std::string> hostId = race.host() ? race.host()->id() : std::nullopt;
    const std::optional<std::string> guestId = race.guest() ? race.guest()->id() : std::nullopt;
    const kit::Color highlight = kit::Color::colorWithHexRGB(RaceRowContent::HighlightColor);
    for (const auto& record : options.goalFlashes) {
        // The end time is exclusive: a record that ends exactly at `now` no longer paints.
        if (!record || record->isPushGoal() || record->raceId() != raceId || !(options.now < record->endTime()))
            continue;
        // Both teams are checked for each record, so two records of one match can paint both
        // names. A team without an id is never painted.
        if (hostId && record->teamId() == *hostId)
            content.hostNameBackground = highlight;
        if (guestId && record->teamId() == *guestId)
            content.guestNameBackground = highlight;
    }
}

}

std::string RaceRowContent::oddsLine(const char* key, const ResPanKou* record, bool narrowScreen)
{
    // A missing record gives "-" for all three values; within a present record,
    // DisplayText::name() decides what a missing line shows.
    auto value = [&](const std::optional<std::string>& line) { return record ? DisplayText::name(line) : std::string("-"); };
    return kit::format(narrowScreen ? OddsLineFormatNarrow : OddsLineFormat,
        { kit::localizedString(key), value(record ? record->rangFenHandicap() : std::nullopt), value(record ? record->daxiaoHandicap() : std::nullopt),
            value(record ? record->cornerHandicap() : std::nullopt) });
}

// One usable line of the three is enough. make() then switches every value to the first-half
// records, so the other two may have nothing to show.
bool RaceRowContent::hasAnyLine(const ResPanKou* record)
{
    if (!record)
        return false;
    const std::string empty = kit::localizedString("empty");
    return holdsValue(record->rangFenHandicap(), empty) || holdsValue(record->daxiaoHandicap(), empty) || holdsValue(record->cornerHandicap(), empty);
}

RaceRowContent RaceRowContent::make(const ResRace& race, const RaceRowOptions& options)
{
    using Phase = RaceRowOptions::Phase;
    const kit::Color gray = ColorAdditional::tableCellTextGrayColor();
    const kit::Color green = ColorAdditional::textGreenColor();
    RaceRowContent content;
    content.isLastRow = options.isLastRow;
    content.isLiveRace = options.showsLiveLine;
    // keepsStar clears only this flag; the scores and colours below test the phase itself, so a
    // finished favourite still gets its final score and grey texts.
    content.isFinished = options.phase == Phase::Finished && !options.keepsStar;
    content.focusRate = options.showsFocus ? race.focus() : 0;
    content.isFaved = race.isFaved();
    content.eventsGraph = options.showsEventsGraph ? race.eventsGraph() : nullptr;

    content.status = DisplayText::name(race.status());
    content.statusColor = options.phase == Phase::NotBegun ? green : (options.phase == Phase::Live ? ColorAdditional::textRedColor() : gray);
    content.hostName = race.host() ? DisplayText::name(race.host()->name()) : "";
    content.guestName = race.guest() ? DisplayText::name(race.guest()->name()) : "";
    if (options.phase != Phase::NotBegun) {
        const bool running = options.phase == Phase::Live && options.score == RaceRowOptions::Score::Running;
        fillScores(content, running ? race.liveScore().get() : race.raceEnd().get());
    }
    if (auto time = race.raceTime())
        content.startTime = DateHelpers::stringWithFormat(*time, StartTimePattern).value_or("");
    content.startTimeColor = options.phase == Phase::NotBegun ? green : gray;

    // The live feed's rows carry the live lines; in the first half, with the setting on, its
    // first-half lines replace the full-match ones when one of them has a value.
    const ResPanKou* opening = race.raceStart().get();
    const ResPanKou* live = nullptr;
    // The cast picks out rows of the live feed. For a plain ResRace `live` stays null, so a
    // requested live line shows "-" three times.
    if (const auto* feedRow = dynamic_cast<const ResRaceLive*>(&race)) {
        live = feedRow->livePankou().get();
        if (options.showHalfPankou && feedRow->statusString() == FirstHalfState && hasAnyLine(feedRow->liveHalfPankou().get())) {
            // Both pointers switch together, so the two odds lines never mix first-half with
            // full-match values, even if the opening first-half record is null and shows dashes.
            opening = feedRow->startHalfPankou().get();
            live = feedRow->liveHalfPankou().get();
        }
    }
    content.startPanKou = oddsLine("start_pankou", opening, options.narrowScreen);
    content.startPanKouColor = options.greenOpeningLine && options.phase == Phase::Live ? green : gray;
    if (options.showsLiveLine)
        content.livePanKou = oddsLine("live_pankou", live, options.narrowScreen);
    content.livePanKouColor = options.phase == Phase::Finished ? gray : green;

    fillHighlight(content, race, options);
    return content;
}
