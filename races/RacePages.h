#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResRace.h"

#include <cstdint>
#include <memory>
#include <vector>

// The pages of a paged match list (30 matches a page): the matches loaded so far in the server's
// order, the page the next load more asks for and whether one is offered.
//
// A refresh asks for page 1; its answer replaces the matches (none is an empty list, never a
// missing one, so a later page is appended to it), the next page becomes 2 and load more is offered
// while the matches received are fewer than the answer's total. A load more appends its page; a
// page with at least one match moves the next page on and keeps load more offered, an empty page
// ends it and keeps the page number. A failed load changes nothing, so it is asked again for the
// same page. Main thread.
class RacePages {
public:
    using Races = std::vector<std::shared_ptr<ResRace>>;

    static constexpr uint64_t FirstPage = 1;

    const Races& races() const { return m_races; }
    Races& races() { return m_races; }
    uint64_t pageNumber() const { return m_pageNumber; }
    bool hasMoreData() const { return m_hasMoreData; }

    void takeFirstPage(const ModelList<ResRace>& races, unsigned long totalCount);
    void takeNextPage(const ModelList<ResRace>& races);

private:
    Races m_races;
    uint64_t m_pageNumber = FirstPage;
    bool m_hasMoreData = false;
};
