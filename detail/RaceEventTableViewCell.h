#pragma once

#include "kit/ui/TableViewCell.h"

// A row of the events tab: the event's icon 10 points from the left and its text on one line
// 10 points right of it, both centred vertically. Main thread.
class RaceEventTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;
    void layoutSubviews() override;
};
