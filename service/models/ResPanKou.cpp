/*
 * Reads the odds of one match into a compact store of texts: six markets with a line and two odds
 * each, and the host win, tie and guest win odds. readDictionary() opens a builder, readTexts()
 * looks up the known keys, and readLongTexts() puts each value found into its slot. A line is
 * stored twice, once prepared for display and once as received. Numbers and texts are both
 * accepted, since lineText() turns either into text.
 */
#include "service/models/ResPanKou.h"

#include "kit/base/Localization.h"
#include "service/models/KeyLookup.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/OddsLineText.h"

void ResPanKou::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    // Texts are gathered in the builder and become visible in m_texts when build() is assigned
    // back, so nothing read in between shows there yet.
    kit::CompactFields::Builder texts(m_texts);
    readTexts(dictionary, texts);
    m_texts = texts.build();
    // The time is kept as a date outside the text store, and is read without a shift.
    readTime(dictionary, "update_time", m_updateTime, TimeShift::None);
}

namespace {

// Built at compile time from the key names, so reading an answer has no table to set up.
constexpr KeyLookup<ResPanKou::LongKeyCount> longKeys(ResPanKou::longKeyNames);

}

void ResPanKou::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    // Looks up all keys in one call and fetches the placeholder once for the six markets.
    readLongTexts(longKeys.find(dictionary), kit::localizedString("empty"), texts);
}

// Expects one entry for each key, in the order of the key enum, with null for a key that was not
// found. The placeholder is used for missing lines, never for missing odds.
void ResPanKou::readLongTexts(std::span<const kit::JsonValue* const, LongKeyCount> found, std::string_view empty, kit::CompactFields::Builder& texts)
{
    // The text reader takes a reference, so a missing key has to be ruled out before the pointer
    // is followed.
    if (found[IdKey])
        readText(*found[IdKey], texts, IdText);
    // The six markets in reading order: the line (the handicaps get a sign), the display and as-sent
    // line fields, then the two odds; the first key of each market is its line, the next two its odds.
    static const Market markets[] = {
        { CornerHandicapKey, false, CornerHandicapText, CornerHandicapOriginalText, CornerLowSpText, CornerUpSpText },
        { HalfCornerHandicapKey, false, HalfCornerHandicapText, HalfCornerHandicapOriginalText, HalfCornerLowSpText, HalfCornerUpSpText },
        { DaxiaoHandicapKey, false, DaxiaoHandicapText, DaxiaoHandicapOriginalText, DaxiaoLowSpText, DaxiaoUpSpText },
        { HalfDaxiaoHandicapKey, false, HalfDaxiaoHandicapText, HalfDaxiaoHandicapOriginalText, HalfDaxiaoLowSpText, HalfDaxiaoUpSpText },
        { RangfenHandicapKey, true, RangFenHandicapText, RangFenHandicapOriginalText, RangfenHostSpText, RangFenGuestSpText },
        { HalfRangfenHandicapKey, true, HalfRangFenHandicapText, HalfRangFenHandicapOriginalText, HalfRangfenHostSpText, HalfRangFenGuestSpText },
    };
    // One loop serves all markets because their keys are laid out alike; a market is fully
    // described by its row in the table.
    for (auto& market : markets) {
        readLine(found[market.line], market.withPlus, empty, texts, market.display, market.original);
        // Relies on the key enum keeping each line directly before its two odds. For the corner
        // market, CornerHandicapKey + 1 fills CornerLowSpText and + 2 fills CornerUpSpText; a key
        // inserted between them would shift odds into the wrong slots without an error.
        readOdds(found[market.line + 1], texts, market.first);
        readOdds(found[market.line + 2], texts, market.second);
    }
    // These three odds have no line, so they stand outside the table.
    readOdds(found[TieSpKey], texts, TieSpText);
    readOdds(found[HostSpKey], texts, HostWinSpText);
    readOdds(found[GuestSpKey], texts, GuestWinSpText);
    if (found[RaceIdKey])
        readText(*found[RaceIdKey], texts, RaceIdText);
}

void ResPanKou::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    // Texts are fetched from their slots by number, so the printed names here have to be kept in
    // step with the slots by hand.
    description.add("id", m_texts.text(IdText));
    description.add("cornerHandicap", m_texts.text(CornerHandicapText));
    description.add("cornerLowSp", m_texts.text(CornerLowSpText));
    description.add("cornerUpSp", m_texts.text(CornerUpSpText));
    description.add("daxiaoHandicap", m_texts.text(DaxiaoHandicapText));
    description.add("daxiaoLowSp", m_texts.text(DaxiaoLowSpText));
    description.add("daxiaoUpSp", m_texts.text(DaxiaoUpSpText));
    description.add("rangFenGuestSp", m_texts.text(RangFenGuestSpText));
    description.add("rangFenHandicap", m_texts.text(RangFenHandicapText));
    description.add("rangfenHostSp", m_texts.text(RangfenHostSpText));
    description.add("halfCornerHandicap", m_texts.text(HalfCornerHandicapText));
    description.add("halfCornerLowSp", m_texts.text(HalfCornerLowSpText));
    description.add("halfCornerUpSp", m_texts.text(HalfCornerUpSpText));
    description.add("halfDaxiaoHandicap", m_texts.text(HalfDaxiaoHandicapText));
    description.add("halfDaxiaoLowSp", m_texts.text(HalfDaxiaoLowSpText));
    description.add("halfDaxiaoUpSp", m_texts.text(HalfDaxiaoUpSpText));
    description.add("halfRangFenGuestSp", m_texts.text(HalfRangFenGuestSpText));
    description.add("halfRangFenHandicap", m_texts.text(HalfRangFenHandicapText));
    description.add("halfRangfenHostSp", m_texts.text(HalfRangfenHostSpText));
    description.add("hostWinSp", m_texts.text(HostWinSpText));
    description.add("tieSp", m_texts.text(TieSpText));
    description.add("guestWinSp", m_texts.text(GuestWinSpText));
    description.add("rangFenHandicapOriginal", m_texts.text(RangFenHandicapOriginalText));
    description.add("daxiaoHandicapOriginal", m_texts.text(DaxiaoHandicapOriginalText));
    description.add("cornerHandicapOriginal", m_texts.text(CornerHandicapOriginalText));
    description.add("halfCornerHandicapOriginal", m_texts.text(HalfCornerHandicapOriginalText));
    description.add("halfDaxiaoHandicapOriginal", m_texts.text(HalfDaxiaoHandicapOriginalText));
    description.add("halfRangFenHandicapOriginal", m_texts.text(HalfRangFenHandicapOriginalText));
    description.add("raceId", m_texts.text(RaceIdText));
    description.add("updateTime", m_updateTime);
}

// Finds the key first; a key that is missing gives none, through the null check of the other
// overload.
std::optional<std::string> ResPanKou::lineText(const kit::JsonValue& dictionary, std::string_view key)
{
    return lineText(find(dictionary, key));
}

// Gives a number in its plain text form and a text unchanged. None results for a null pointer and
// for other kinds of value, such as a boolean or an array.
std::optional<std::string> ResPanKou::lineText(const kit::JsonValue* value)
{
    if (!value)
        return std::nullopt;
    if (value->isNumber())
        return plainNumberText(value->number());
    if (value->isString())
        return std::string(value->text());
    return std::nullopt;
}

// Fills both slots of a line in either case, so neither is left unset. The sign is requested for
// the two handicap markets and not for the corner and goal totals.
void ResPanKou::readLine(const kit::JsonValue* value, bool withPlus, std::string_view empty, kit::CompactFields::Builder& texts,
    TextField display, TextField original)
{
    if (auto line = lineText(value)) {
        // Only the display text is processed; code that needs the received value has to take the
        // original slot.
        texts.set(display, handleBetData(*line, withPlus));
        texts.set(original, *line);
    } else {
        texts.set(display, empty);
        // The original slot gets the placeholder too, so its content is not always something the
        // server sent and cannot be assumed to be a number.
        texts.set(original, empty);
    }
}

// Unlike a line, missing odds get no placeholder: the slot is not written, and the builder keeps
// whatever it had there.
void ResPanKou::readOdds(const kit::JsonValue* value, kit::CompactFields::Builder& texts, TextField odds)
{
    if (auto text = lineText(value))
        texts.set(odds, *text);
}
