#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResRace.h"

// A page of the user's favourite matches; every match is marked a favourite, whatever the answer
// says.
class ResMyFavedList : public ResPagedList<ResMyFavedList, ResRace> {
public:
    static constexpr const char* listKey = "races";
    static constexpr const char* listName = "races";

    const ModelList<ResRace>& races() const { return m_list; }
    ModelList<ResRace>& races() { return m_list; }
    void setRaces(ModelList<ResRace> races) { m_list = std::move(races); }

protected:
    void readDictionary(const kit::JsonValue&) override;
};
