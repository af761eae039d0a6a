#pragma once

#include "service/BaseGetRequestion.h"
#include "service/models/ResHotRacesList.h"
#include "service/requests/ModelRequestion.h"

// The hot matches: those under way and those next.
class ReqHotRaces : public ModelRequestion<BaseGetRequestion, ResHotRacesList> {
public:
    std::optional<std::string> method() const override { return "race/explore"; }
};
