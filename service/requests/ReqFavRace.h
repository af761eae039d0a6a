#pragma once

#include "service/BaseGetRequestion.h"

// Marks a match as one of the user's favourites. The result is the answer dictionary.
class ReqFavRace : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "race/fav"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

private:
    std::optional<std::string> m_raceId;
};
