/*
 * Answers a table's questions about sections and rows from one of two shapes built together in
 * setRaces, chosen at each call by the order in force. Matches of leagues A, B, A make three
 * one-row sections by time, but by league A with two rows and B with one.
 */
#include "races/RaceOrderedSections.h"

#include "ui/races/RaceArrayAdditional.h"

void RaceOrderedSections::setRaces(const Races& races)
{
    m_races = races;
    m_leagueSortRaces = sortRacesByLeagueName(races);
}

long RaceOrderedSections::numberOfSections() const
{
    return static_cast<long>(m_sortBy == RaceSortOrder::ByTime ? m_races.size() : m_leagueSortRaces.size());
}

long RaceOrderedSections::numberOfRows(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return m_sortBy == RaceSortOrder::ByTime ? 1 : static_cast<long>(m_leagueSortRaces[static_cast<size_t>(section)].size());
}

// A section out of range has no rows, so this one check covers both indexes.
std::shared_ptr<ResRace> RaceOrderedSections::raceAt(const kit::IndexPath& indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRows(indexPath.section))
        return nullptr;
    const auto section = static_cast<size_t>(indexPath.section);
    return m_sortBy == RaceSortOrder::ByTime ? m_races[section] : m_leagueSortRaces[section][static_cast<size_t>(indexPath.row)];
}

bool RaceOrderedSections::isLastRow(const kit::IndexPath& indexPath) const
{
    return indexPath.row + 1 == numberOfRows(indexPath.section);
}
