#include "service/models/ResRaceLive.h"

#include "service/models/ModelDescription.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResTeamLive.h"

void ResRaceLive::readDictionary(const kit::JsonValue& dictionary)
{
    // The match level reads the row's long keys (its reading is all in readRace()); the short keys
    // read after them win where both are sent.
    BaseResponse::readDictionary(dictionary);
    const auto found = findKeys(dictionary);
    readRace(found, RowForm::Live);
    readFlag(found[ShortHaveEnoughHistoryKey], m_haveEnoughHistory);
    readInteger(found[ShortFocusKey], m_focus);
    // Odds that did not change since the last update keep their records.
    if (auto* live = found[LiveOddsKey]; isDictionary(live)) {
        m_liveHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "h"));
        m_livePankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "f"));
    }
    if (auto* start = found[StartOddsKey]; isDictionary(start)) {
        m_startHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*start, "h"));
        m_raceStart = ResPanKouLive::keptRecordWithDictionary(find(*start, "f"));
    }
    readModel<ResTeam, ResTeamLive>(found[HostKey], m_host);
    readModel(found[AttackKey], m_attackData);
    readModel<ResTeam, ResTeamLive>(found[GuestKey], m_guest);
    readModel<ResScore, ResScoreLive>(found[ShortScoreKey], m_liveScore);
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
