/*
 * Turns one JSON match row into a ResRace and derives the display values from it. A row's keys are
 * looked up once into an array of pointers, and readRace() then works from that array alone, so
 * the plain and the live form share one reading. Texts go through a builder into the packed block,
 * and the seldom parts go through their setters. The phase is not stored: raceStatus() compares
 * the state text that statusText() made from the row.
 */
#include "service/models/ResRace.h"

#include "kit/base/Localization.h"
#include "service/models/KeyLookup.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/ResEventLive.h"

#include <nlohmann/json.hpp>

ResRace::RaceKeys ResRace::findKeys(const kit::JsonValue& dictionary)
{
    // The lookup is built at compile time from RaceKeyNames and shared by all calls, so the names
    // must stay in the order of the RaceKey values.
    static constexpr KeyLookup<RaceKeyCount> raceKeys(RaceKeyNames);
    return raceKeys.find(dictionary);
}

void ResRace::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readRace(findKeys(dictionary), RowForm::Plain);
}

void ResRace::readRace(const RaceKeys& found, RowForm form)
{
    // Text changes gather in this builder and reach m_texts only at build(), so the getters show
    // the old texts until then.
    kit::CompactFields::Builder texts(m_texts);
    if (found[IdKey])
        readText(*found[IdKey], texts, IdText);
    readFlag(found[HaveEnoughHistoryKey], m_haveEnoughHistory);
    // The time is stored as seconds and a flag, so readTime() works on an optional copy. The copy
    // starts from the present time, which therefore survives the write back if the reading leaves
    // it alone.
    auto raceTime = this->raceTime();
    readTime(found[RaceTimeKey], raceTime, TimeShift::EightHoursBack);
    setRaceTime(raceTime);
    readFlag(found[IsStartedKey], m_isStarted);
    readFlag(found[ImportantKey], m_important);
    readFlag(found[IsFavedKey], m_isFaved);
    readInteger(found[FocusKey], m_focus);
    if (found[GuestIdKey])
        readText(*found[GuestIdKey], texts, GuestIdText);
    if (found[HostIdKey])
        readText(*found[HostIdKey], texts, HostIdText);
    if (found[LeagueIdKey])
        readText(*found[LeagueIdKey], texts, LeagueIdText);
    if (found[StatusKey]) {
        // A status that is neither number, boolean nor string gives none here and sets no text.
        if (auto text = statusText(*found[StatusKey]))
            texts.set(StatusText, *text);
    }
    if (form == RowForm::Live && found[StatusStringKey])
        readText(*found[StatusStringKey], texts, StatusStringText);
    m_texts = texts.build();
    // Always assigned: a value that is no JSON object gives no odds.
    m_raceStart = ResPanKou::initWithDictionary(found[RaceStartKey]);
    if (form == RowForm::Plain) {
        readModel(found[HostKey], m_host);
        readModel(found[GuestKey], m_guest);
        readModel(found[LeagueKey], m_league);
    }
    // Tested first, unlike the opening odds above: a row without a score object keeps the score
    // already held.
    if (isDictionary(found[RaceEndKey]))
        setRaceEnd(ResScore::initWithDictionary(found[RaceEndKey]));
    if (isDictionary(found[RaceHalfKey]))
        setRaceHalf(ResScore::initWithDictionary(found[RaceHalfKey]));
    readModel(found[RaceDataKey], m_liveScore);
    if (found[EventsKey]) {
        // The reading leaves the list as it was when the value is no array.
        ModelList<ResEvent> events = this->events();
        // Works on a copy of the list, which the setter then moves back into the seldom block.
        readList<ResEvent, ResEventLive>(found[EventsKey], events);
        setEvents(std::move(events));
    }
    if (form == RowForm::Plain)
        readModel(found[EventsGraphKey], m_eventsGraph);
}

void ResRace::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", id());
    description.add("haveEnoughHistory", m_haveEnoughHistory);
    description.add("raceTime", raceTime());
    description.add("isStarted", m_isStarted);
    description.add("important", m_important);
    description.add("isFaved", m_isFaved);
    description.add("focus", m_focus);
    description.add("guestId", guestId());
    description.add("hostId", hostId());
    description.add("leagueId", leagueId());
    description.add("status", status());
    description.add("raceStart", m_raceStart);
    description.add("host", m_host);
    description.add("guest", m_guest);
    description.add("league", m_league);
    description.add("raceEnd", raceEnd());
    description.add("raceHalf", raceHalf());
    description.add("liveScore", m_liveScore);
    description.add("events", events());
    description.add("eventsGraph", m_eventsGraph);
}

long ResRace::raceStatus() const
{
    // The comparison is exact, so a status that differs from the localized text by a single space
    // counts as Live.
    if (auto status = m_texts.view(StatusText)) {
        if (*status == kit::localizedString("race_status_full"))
            return Finished;
        if (*status == kit::localizedString("race_status_notbegin"))
            return NotBegun;
    }
    return Live;
}

std::optional<std::string> ResRace::statusText(const kit::JsonValue& value)
{
    // A status of 67 becomes "67'".
    if (value.isNumber() || value.isBoolean())
        return plainNumberText(*doubleValue(value)) + "'";
    if (!value.isString())
        return std::nullopt;
    std::string_view text = value.text();
    auto open = text.find('>');
    if (open == std::string::npos)
        return std::string(text);
    // The second piece between ">"s, cut at its first "<".
    auto piece = text.substr(open + 1);
    // For "<b>67'</b>" the piece is first "67'</b>", then "67'</b" and, cut at "<", "67'". A text
    // that ends at its first ">" gives an empty string, not none.
    piece = piece.substr(0, piece.find('>'));
    return std::string(piece.substr(0, piece.find('<')));
}

std::string ResRace::leagueName() const
{
    return m_league ? m_league->name().value_or("") : std::string();
}
