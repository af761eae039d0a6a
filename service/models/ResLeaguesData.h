#pragma once

#include "service/models/ResLeague.h"
#include "service/models/ResPageData.h"

// A page of leagues of the data centre.
class ResLeaguesData : public ResponseModel<ResLeaguesData, ResPageData> {
public:
    const ModelList<ResLeague>& leagues() const { return m_leagues; }
    ModelList<ResLeague>& leagues() { return m_leagues; }
    void setLeagues(ModelList<ResLeague> leagues) { m_leagues = std::move(leagues); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResLeague> m_leagues;
};
