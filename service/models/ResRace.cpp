#include "service/models/ResRace.h"

#include "kit/base/Localization.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/ResEventLive.h"

#include <nlohmann/json.hpp>

void ResRace::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    kit::CompactFields::Builder texts(m_texts);
    readText(dictionary, "id", texts, IdText);
    readFlag(dictionary, "have_enough_history", m_haveEnoughHistory);
    readTime(dictionary, "race_time", m_raceTime, TimeShift::EightHoursBack);
    readFlag(dictionary, "is_started", m_isStarted);
    readFlag(dictionary, "important", m_important);
    readFlag(dictionary, "is_faved", m_isFaved);
    readInteger(dictionary, "focus", m_focus);
    readText(dictionary, "guest_id", texts, GuestIdText);
    readText(dictionary, "host_id", texts, HostIdText);
    readText(dictionary, "league_id", texts, LeagueIdText);
    if (auto* status = find(dictionary, "status")) {
        if (auto text = statusText(*status))
            texts.set(StatusText, *text);
    }
    readTexts(dictionary, texts);
    m_texts = texts.build();
    // Always assigned: a value that is no JSON object gives no odds.
    m_raceStart = ResPanKou::initWithDictionary(find(dictionary, "race_start"));
    readModel(dictionary, "host", m_host);
    readModel(dictionary, "guest", m_guest);
    readModel(dictionary, "league", m_league);
    readModel(dictionary, "race_end", m_raceEnd);
    readModel(dictionary, "race_half", m_raceHalf);
    readModel(dictionary, "race_data", m_liveScore);
    readList<ResEvent, ResEventLive>(dictionary, "events", m_events);
    readModel(dictionary, "events_graph", m_eventsGraph);
}

void ResRace::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", id());
    description.add("haveEnoughHistory", m_haveEnoughHistory);
    description.add("raceTime", m_raceTime);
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
    description.add("raceEnd", m_raceEnd);
    description.add("raceHalf", m_raceHalf);
    description.add("liveScore", m_liveScore);
    description.add("events", m_events);
    description.add("eventsGraph", m_eventsGraph);
}

long ResRace::raceStatus() const
{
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
    piece = piece.substr(0, piece.find('>'));
    return std::string(piece.substr(0, piece.find('<')));
}
