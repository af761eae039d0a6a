/*
 * Gives the inherited m_list a team-specific face; the non-const teams() lets callers change the
 * page's list in place, without copying it.
 */
#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResTeam.h"

// A page of teams found by name.
class ResTeamsData : public ResPagedList<ResTeamsData, ResTeam> {
public:
    static constexpr const char* listKey = "teams";
    static constexpr const char* listName = "teams";

    const ModelList<ResTeam>& teams() const { return m_list; }
    ModelList<ResTeam>& teams() { return m_list; }
    void setTeams(ModelList<ResTeam> teams) { m_list = std::move(teams); }
};
