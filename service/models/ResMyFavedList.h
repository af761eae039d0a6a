#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResRace.h"

// A page of the user's favourite matches; every match is marked a favourite, whatever the answer
// says.
class ResMyFavedList : public ResponseModel<ResMyFavedList, ResPageData> {
public:
    const ModelList<ResRace>& races() const { return m_races; }
    ModelList<ResRace>& races() { return m_races; }
    void setRaces(ModelList<ResRace> races) { m_races = std::move(races); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResRace> m_races;
};
