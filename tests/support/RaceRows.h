#pragma once

#include "service/models/ResRaceLive.h"
#include "tests/support/ScriptedTransport.h"

namespace kit {
class TableView;
}

#include <memory>
#include <string>

namespace testsupport {

// What a match list shows: the host name of each row, rows of a section apart by a space, sections
// by " | " ("青岚 白沙 | 赤岭"); a row out of view shows as "?".
std::string shownRows(kit::TableView&);

// A live match with its league, teams (ids "<id>h" and "<id>g"), live score and opening odds.
std::shared_ptr<ResRaceLive> makeLiveRace(const std::string& id, const std::string& league, const std::string& host, const std::string& guest,
    unsigned long hostGoals = 0, unsigned long guestGoals = 0);

}
