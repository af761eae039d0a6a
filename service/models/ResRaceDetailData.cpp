/*
 * Builds a match detail from an answer that spreads it over two levels. The nested "race" object
 * goes through the ResRace reading first, and the top level then adds the statistics and
 * histories. Some fields are read at both levels, so the order decides which value stays.
 */
#include "service/models/ResRaceDetailData.h"

#include "service/models/ModelDescription.h"

void ResRaceDetailData::readDictionary(const kit::JsonValue& dictionary)
{
    auto* race = find(dictionary, "race");
    // Returns before any field is touched.
    if (!isDictionary(race))
        return;
    ResRace::readDictionary(*race);
    // This and "race_data", "have_enough_history" and "is_faved" below fill fields ResRace has
    // just read. The top level comes second and wins: is_faved true in "race" and false here ends
    // as false.
    readModel(dictionary, "events_graph", m_eventsGraph);
    readModel(dictionary, "race_plus", m_currentAttackData);
    readModel(dictionary, "compare", m_historyAttackData);
    readModel(dictionary, "before", m_startAnalysis);
    readModel(dictionary, "realtime", m_liveAnalysis);
    readModel(dictionary, "sp", m_panKouData);
    readModel(dictionary, "race_data", m_liveScore);
    readList(dictionary, "host_all", m_hostHistory);
    readList(dictionary, "guest_all", m_guestHistory);
    readList(dictionary, "league_all", m_leagueHistory);
    readList(dictionary, "team_fight_all", m_betweenHistory);
    readFlag(dictionary, "have_enough_history", m_haveEnoughHistory);
    readFlag(dictionary, "has_realtime", m_hasLiveAnalysis);
    readFlag(dictionary, "can_view_race", m_canReviewAnalysis);
    readFlag(dictionary, "is_faved", m_isFaved);
    // ResRace reads "ss" only in its live form, so the detail reads it itself.
    readText(*race, "ss", m_statusString);
    readModel(*race, "race_tag_rate", m_tagRate);
    // Assigned on each reading, so earlier odds do not outlive an answer without them.
    m_raceStartFirst = ResPanKou::initWithDictionary(find(*race, "race_start_first"));
}

void ResRaceDetailData::describe(ModelDescription& description) const
{
    ResRace::describe(description);
    description.add("statusString", m_statusString);
    description.add("currentAttackData", m_currentAttackData);
    description.add("historyAttackData", m_historyAttackData);
    description.add("panKouData", m_panKouData);
    description.add("hasLiveAnalysis", m_hasLiveAnalysis);
    description.add("canReviewAnalysis", m_canReviewAnalysis);
    description.add("startAnalysis", m_startAnalysis);
    description.add("liveAnalysis", m_liveAnalysis);
    description.add("hostHistory", m_hostHistory);
    description.add("guestHistory", m_guestHistory);
    description.add("leagueHistory", m_leagueHistory);
    description.add("betweenHistory", m_betweenHistory);
    description.add("tagRate", m_tagRate);
    description.add("raceStartFirst", m_raceStartFirst);
}

std::shared_ptr<ResRaceDetailData> ResRaceDetailData::initWithDictionary(const kit::JsonValue* answer)
{
    if (!answer || !isDictionary(find(*answer, "race")))
        return nullptr;
    // The base is named in full because a plain initWithDictionary(answer) would call this
    // function again without end.
    return ResponseModel<ResRaceDetailData, ResRace>::initWithDictionary(answer);
}
