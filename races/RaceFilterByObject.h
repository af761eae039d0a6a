#pragma once

#include <string>
#include <vector>

// The filter confirmed on the filter screen: what the live list hides. The array holds hidden
// values, not shown ones: league ids for a league filter, opening handicap or over/under line
// texts for a line filter; an empty array hides nothing, and the type None hides nothing. A new record is made for every confirmation; the live scores tab keeps it, hands the
// live list that same record and the filter screen a copy (a copy of the record is a new
// array with the same texts). Main thread.
class RaceFilterByObject {
public:
    // What the hidden values are: league ids, opening handicap lines or over/under lines.
    enum class FilterType : long {
        None = 0,
        ByLeague = 1,
        ByRangQiu = 2,
        ByDaXiaoQiu = 3,
    };

    FilterType filterType() const { return m_filterType; }
    void setFilterType(FilterType filterType) { m_filterType = filterType; }
    const std::vector<std::string>& filterArray() const { return m_filterArray; }
    std::vector<std::string>& filterArray() { return m_filterArray; }
    void setFilterArray(std::vector<std::string> filterArray) { m_filterArray = std::move(filterArray); }

private:
    FilterType m_filterType = FilterType::None;
    std::vector<std::string> m_filterArray;
};
