#pragma once

#include "kit/ui/TableView.h"
#include "service/KXConfigManager.h"
#include "service/models/ResRace.h"

#include <memory>
#include <vector>

// The table shape of a match list that follows the stored match order: by time, one section per
// match in the server's order (each row the last of its section); by league, one section per
// league in order of the league's first appearance, the matches in server order inside it. Both
// shapes are kept, so a change of the order needs no new request. Main thread.
class RaceOrderedSections {
public:
    using Races = std::vector<std::shared_ptr<ResRace>>;

    RaceSortOrder sortBy() const { return m_sortBy; }
    void setSortBy(RaceSortOrder sortBy) { m_sortBy = sortBy; }
    // Takes the matches in the server's order and groups them by league.
    void setRaces(const Races&);

    long numberOfSections() const;
    long numberOfRows(long section) const;
    // None outside the shape.
    std::shared_ptr<ResRace> raceAt(const kit::IndexPath&) const;
    bool isLastRow(const kit::IndexPath&) const;

private:
    Races m_races;
    std::vector<Races> m_leagueSortRaces;
    RaceSortOrder m_sortBy = RaceSortOrder::ByLeague;
};
