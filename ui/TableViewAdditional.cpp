/*
 * Answers two questions about a table: its last row, found by walking the sections backwards past
 * empty ones, and whether its end is in view.
 */
#include "ui/TableViewAdditional.h"

#include "kit/ui/TableView.h"

std::optional<kit::IndexPath> TableViewAdditional::lastIndexPath(kit::TableView& tableView)
{
    for (long section = tableView.numberOfSections() - 1; section >= 0; --section) {
        long rows = tableView.numberOfRowsInSection(section);
        if (rows > 0)
            return kit::IndexPath::forRow(rows - 1, section);
    }
    return std::nullopt;
}

bool TableViewAdditional::isScrollToBottom(const kit::TableView& tableView)
{
    double contentHeight = tableView.contentSize().height;
    double frameHeight = tableView.frame().height();
    // With content 900 high and a table 600 high, an offset of 300 leaves 600 and counts as the
    // bottom.
    return contentHeight - tableView.contentOffset().y <= frameHeight && contentHeight > frameHeight;
}
