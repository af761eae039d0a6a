#include "service/models/ResRaceLive.h"

#include "service/models/ModelDescription.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResTeamLive.h"

void ResRaceLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResRace::readDictionary(dictionary);
    readFlag(dictionary, "heh", m_haveEnoughHistory);
    readInteger(dictionary, "f", m_focus);
    if (auto* live = find(dictionary, "ld"); isDictionary(live)) {
        m_liveHalfPankou = ResPanKouLive::initWithDictionary(find(*live, "h"));
        m_livePankou = ResPanKouLive::initWithDictionary(find(*live, "f"));
    }
    if (auto* start = find(dictionary, "sd"); isDictionary(start)) {
        m_startHalfPankou = ResPanKouLive::initWithDictionary(find(*start, "h"));
        m_raceStart = ResPanKouLive::initWithDictionary(find(*start, "f"));
    }
    readModel<ResTeam, ResTeamLive>(dictionary, "host", m_host);
    readModel(dictionary, "plus", m_attackData);
    readModel<ResTeam, ResTeamLive>(dictionary, "guest", m_guest);
    readModel<ResScore, ResScoreLive>(dictionary, "rd", m_liveScore);
    readModel<ResLeague, ResLeagueLive>(dictionary, "league", m_league);
}

void ResRaceLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResRace::readTexts(dictionary, texts);
    readText(dictionary, "ss", texts, StatusStringText);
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
