#pragma once

#include "kit/ui/TableViewCell.h"

// A row with its title 10 points from the left and its value (the detail label) 10 points from the
// right, each at the size of its whole text and centred vertically: long texts overlap rather
// than shorten. Screens make it in the Value1 style, which has a detail label. Main thread.
class SubTitleTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;

    void layoutSubviews() override;
};
