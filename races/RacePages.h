#pragma once

#include "service/models/ResRace.h"
#include "ui/PagedRows.h"

#include <cstdint>

// The pages of a paged match list: the matches loaded so far in the server's order, under the
// names the match lists use. The paging is PagedRows': a refresh asks for page 1, whose answer
// replaces the matches (none is an empty list), makes 2 the next page and offers load more while
// the matches received are fewer than the answer's total; a load more appends its page, and a page
// with at least one match moves the next page on and keeps load more offered, an empty page ends it
// and keeps the page number. A failed load changes nothing, so it is asked again for the same page.
// Main thread.
class RacePages : public PagedRows<ResRace> {
public:
    using Races = Rows;

    static constexpr uint64_t FirstPage = 1;

    const Races& races() const { return rows(); }
    // The page the next load more asks for.
    uint64_t pageNumber() const { return nextPage(); }
    bool hasMoreData() const { return hasMore(); }
};
