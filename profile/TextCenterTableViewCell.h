#pragma once

#include "kit/ui/TableViewCell.h"

// A row with one text centred in it, always in the 13-point app font and textBlackColor: a font
// or colour set by a screen is replaced at the next layout. Main thread.
class TextCenterTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;

    void layoutSubviews() override;
};
