/*
 * Fills the in-play figures from a JSON object and writes them out for a description, the base
 * response first in both directions.
 */
#include "service/models/ResRaceAnalysisLive.h"

#include "service/models/ModelDescription.h"

void ResRaceAnalysisLive::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readSingle(dictionary, "host_goal", m_hostGoal);
    readSingle(dictionary, "guest_goal", m_guestGoal);
    readSingle(dictionary, "host_corner", m_hostCorner);
    readSingle(dictionary, "guest_corner", m_guestCorner);
    readSingle(dictionary, "league_goal", m_leagueGoal);
    readSingle(dictionary, "league_corner", m_leagueCorner);
    // There is one spread for corners and one for goals, against three figures of each kind: host,
    // guest and league.
    readSingle(dictionary, "corner_bodong", m_cornerOffset);
    readSingle(dictionary, "goal_bodong", m_goalOffset);
}

void ResRaceAnalysisLive::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("hostGoal", m_hostGoal);
    description.add("guestGoal", m_guestGoal);
    description.add("hostCorner", m_hostCorner);
    description.add("guestCorner", m_guestCorner);
    description.add("leagueGoal", m_leagueGoal);
    description.add("leagueCorner", m_leagueCorner);
    // Shown under the field name, so "corner_bodong" appears as "cornerOffset".
    description.add("cornerOffset", m_cornerOffset);
    description.add("goalOffset", m_goalOffset);
}
