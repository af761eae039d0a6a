#include "service/models/ResRaceLive.h"

#include "service/models/ModelDescription.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResTeamLive.h"

#include <utility>

namespace {

// The row being read by readRow() on this thread, if any.
struct RowReading {
    const ResRaceLive::EarlierRow* earlier;
    ResRaceLive::PartTexts* parts;
};
thread_local RowReading* currentRowReading = nullptr;

}

std::shared_ptr<ResRaceLive> ResRaceLive::readRow(const kit::JsonValue& row, const EarlierRow* earlier, PartTexts& parts)
{
    parts = {};
    RowReading reading { earlier, &parts };
    currentRowReading = &reading;
    auto record = initWithDictionary(row);
    currentRowReading = nullptr;
    return record;
}

void ResRaceLive::readDictionary(const kit::JsonValue& dictionary)
{
    RowReading* reading = std::exchange(currentRowReading, nullptr);
    // The match level reads the row's long keys (its reading is all in readRace()); the short keys
    // read after them win where both are sent.
    BaseResponse::readDictionary(dictionary);
    const auto found = findKeys(dictionary);
    readRace(found, RowForm::Live);
    readFlag(found[ShortHaveEnoughHistoryKey], m_haveEnoughHistory);
    readInteger(found[ShortFocusKey], m_focus);
    // With readRow(): the parts' texts, and whether the earlier row sent a part as this one does.
    static constexpr std::array<RaceKey, PartCount> partKeys { HostKey, GuestKey, LeagueKey, LiveOddsKey, StartOddsKey };
    const ResRaceLive* earlier = reading && reading->earlier ? reading->earlier->record : nullptr;
    if (reading) {
        for (size_t part = 0; part < PartCount; ++part) {
            if (isDictionary(found[partKeys[part]]))
                (*reading->parts)[part] = found[partKeys[part]]->sourceText();
        }
    }
    auto sentAsBefore = [&](Part part) {
        return earlier && !(*reading->parts)[part].empty() && (*reading->parts)[part] == reading->earlier->parts[part];
    };
    // Odds that did not change since the last update keep their records.
    if (auto* live = found[LiveOddsKey]; isDictionary(live)) {
        if (sentAsBefore(LiveOddsPart)) {
            m_liveHalfPankou = earlier->m_liveHalfPankou;
            m_livePankou = earlier->m_livePankou;
        } else {
            m_liveHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "h"));
            m_livePankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "f"));
        }
    }
    if (auto* start = found[StartOddsKey]; isDictionary(start)) {
        if (sentAsBefore(StartOddsPart)) {
            m_startHalfPankou = earlier->m_startHalfPankou;
            m_raceStart = earlier->m_raceStart;
        } else {
            m_startHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*start, "h"));
            m_raceStart = ResPanKouLive::keptRecordWithDictionary(find(*start, "f"));
        }
    }
    if (sentAsBefore(HostPart))
        m_host = earlier->m_host;
    else
        readModel<ResTeam, ResTeamLive>(found[HostKey], m_host);
    readModel(found[AttackKey], m_attackData);
    if (sentAsBefore(GuestPart))
        m_guest = earlier->m_guest;
    else
        readModel<ResTeam, ResTeamLive>(found[GuestKey], m_guest);
    readModel<ResScore, ResScoreLive>(found[ShortScoreKey], m_liveScore);
    if (sentAsBefore(LeaguePart))
        m_league = earlier->m_league;
    else
        readModel<ResLeague, ResLeagueLive>(found[LeagueKey], m_league);
}

void ResRaceLive::describe(ModelDescription& description) const
{
    ResRace::describe(description);
    description.add("statusString", statusString());
    description.add("livePankou", m_livePankou);
    description.add("attackData", m_attackData);
    description.add("liveHalfPankou", m_liveHalfPankou);
    description.add("startHalfPankou", m_startHalfPankou);
}
