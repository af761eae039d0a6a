#pragma once

#include "service/models/ResRacesData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The matches of a league or, without one, of a team.
class ReqRaces : public ModelRequestion<ReqPageData, ResRacesData> {
public:
    std::optional<std::string> method() const override { return "race"; }
    // "league_id" when a league is set, else "team_id" when a team is set.
    ParamDictionary parameters() const override;

    const std::optional<std::string>& leagueId() const { return m_leagueId; }
    void setLeagueId(std::optional<std::string> leagueId) { m_leagueId = std::move(leagueId); }
    const std::optional<std::string>& teamId() const { return m_teamId; }
    void setTeamId(std::optional<std::string> teamId) { m_teamId = std::move(teamId); }

private:
    std::optional<std::string> m_leagueId;
    std::optional<std::string> m_teamId;
};
