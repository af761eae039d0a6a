/*
 * Makes match records for tests and reads back, as one line of text, the host names a match table
 * shows. The two functions are independent: the caller puts the records into a table itself.
 */
#include "tests/support/RaceRows.h"

#include "kit/base/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "ui/races/RaceTableViewCell.h"

#include <nlohmann/json.hpp>

namespace testsupport {

std::string shownRows(kit::TableView& table)
{
    // Comes before the cells are read, so that the text reflects the table's current layout.
    table.layoutIfNeeded();
    std::string out;
    for (long section = 0; section < table.numberOfSections(); ++section) {
        if (section > 0)
            out += " | ";
        for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
            // A missing cell and a cell of another class both give a null pointer and show as "?";
            // a race cell whose host label has no text adds an empty string.
            auto cell = std::dynamic_pointer_cast<RaceTableViewCell>(table.cellForRowAtIndexPath({ section, row }));
            out += (row ? " " : "") + (cell ? cell->hostNameLabel()->text().value_or("") : std::string("?"));
        }
    }
    return out;
}

// `league` serves as both id and name, so races made with the same text have equal league ids,
// though each gets a record of its own.
std::shared_ptr<ResRaceLive> makeLiveRace(const std::string& id, const std::string& league, const std::string& host, const std::string& guest,
    unsigned long hostGoals, unsigned long guestGoals)
{
    auto race = std::make_shared<ResRaceLive>();
    race->setId(id);
    auto leagueRecord = std::make_shared<ResLeague>();
    leagueRecord->setId(league);
    leagueRecord->setName(league);
    race->setLeague(leagueRecord);
    auto hostTeam = std::make_shared<ResTeam>();
    hostTeam->setId(id + "h");
    hostTeam->setName(host);
    race->setHost(hostTeam);
    auto guestTeam = std::make_shared<ResTeam>();
    guestTeam->setId(id + "g");
    guestTeam->setName(guest);
    race->setGuest(guestTeam);
    auto score = std::make_shared<ResScore>();
    score->setHostGoal(hostGoals);
    score->setGuestGoal(guestGoals);
    race->setLiveScore(score);
    // The status and the three handicaps are the same for each race made here; a test that needs
    // others sets them on the returned record.
    race->setStatus("67'");
    auto odds = std::make_shared<ResPanKou>();
    odds->setRangFenHandicap("0.5");
    odds->setDaxiaoHandicap("2.5");
    odds->setCornerHandicap("9.5");
    race->setRaceStart(odds);
    return race;
}

}
