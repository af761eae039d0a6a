/*
 * Adds one filter to the paging parameters; a league set hides the team.
 */
#include "service/requests/ReqRaces.h"

ParamDictionary ReqRaces::parameters() const
{
    auto parameters = ReqPageData::parameters();
    if (m_leagueId)
        parameters.setObject(m_leagueId, "league_id");
    else
        parameters.setObject(m_teamId, "team_id");
    return parameters;
}
