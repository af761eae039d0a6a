#pragma once

#include "service/requests/ReqFavRace.h"

// Takes a match off the user's favourites.
class ReqUnfavRace : public ReqFavRace {
public:
    std::optional<std::string> method() const override { return "race/unfav"; }
};
