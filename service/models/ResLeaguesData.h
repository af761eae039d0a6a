/*
 * Gives the generic paged list its league form: ResPagedList does the reading and describing, and
 * this class supplies the key, the printed name and the accessors.
 */
#pragma once

#include "service/models/ResLeague.h"
#include "service/models/ResPagedList.h"

// A page of leagues of the data centre.
class ResLeaguesData : public ResPagedList<ResLeaguesData, ResLeague> {
public:
    static constexpr const char* listKey = "leagues";
    static constexpr const char* listName = "leagues";

    const ModelList<ResLeague>& leagues() const { return m_list; }
    ModelList<ResLeague>& leagues() { return m_list; }
    void setLeagues(ModelList<ResLeague> leagues) { m_list = std::move(leagues); }
};
