#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResTeam.h"

// A page of teams found by name.
class ResTeamsData : public ResponseModel<ResTeamsData, ResPageData> {
public:
    const ModelList<ResTeam>& teams() const { return m_teams; }
    ModelList<ResTeam>& teams() { return m_teams; }
    void setTeams(ModelList<ResTeam> teams) { m_teams = std::move(teams); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResTeam> m_teams;
};
