#pragma once

#include <compare>
#include <string>

namespace kit {

// A row of a section (tables) or an item of a section (collections). Ordered by section, then row.
struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath forRow(long row, long section) { return { section, row }; }
    static IndexPath forItem(long item, long section) { return { section, item }; }
    long item() const { return row; }

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

// "1-3" (section 1, row 3), for test messages.
inline std::string toString(const IndexPath& p)
{
    return std::to_string(p.section) + "-" + std::to_string(p.row);
}

}
