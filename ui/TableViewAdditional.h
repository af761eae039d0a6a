#pragma once

#include "kit/ui/IndexPath.h"

#include <optional>

namespace kit {
class TableView;
}

// Helpers on table views.
class TableViewAdditional {
public:
    // The last row of the last section that has rows; none when no section has a row.
    static std::optional<kit::IndexPath> lastIndexPath(kit::TableView&);
    // Whether the content is taller than the table and its end is in view.
    static bool isScrollToBottom(const kit::TableView&);
};
