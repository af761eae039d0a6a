#pragma once

#include "service/models/ResRace.h"

#include <memory>
#include <string>
#include <vector>

// One button of a filter page: the matches that share a value (a league id, or an opening line of
// one market) and that value, the key the page hides them by. A match without a league or an odds
// record falls in the no-value group (raceLeagueKey and the line keys of RaceArrayAdditional).
struct RaceFilterGroup {
    std::string key;
    std::vector<std::shared_ptr<ResRace>> races;
};
