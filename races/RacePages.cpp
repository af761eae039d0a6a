/*
 * Applies an answer to the matches held; a missing list counts as empty, clearing them as a first
 * page and ending load more as a later one.
 */
#include "races/RacePages.h"

void RacePages::takeFirstPage(const ModelList<ResRace>& races, unsigned long totalCount)
{
    m_races = races ? *races : Races {};
    m_pageNumber = FirstPage + 1;
    m_hasMoreData = (races ? races->size() : 0) < totalCount;
}

void RacePages::takeNextPage(const ModelList<ResRace>& races)
{
    if (races && !races->empty()) {
        m_races.insert(m_races.end(), races->begin(), races->end());
        ++m_pageNumber;
        m_hasMoreData = true;
    } else {
        m_hasMoreData = false;
    }
}
