#pragma once

#include "tips/RankListRateCell.h"

// A row of the wealth ranking: a RankListRateCell carrying a RankWealthCellView. Main thread.
class RankListWealthCell : public RankListRateCell {
public:
    RankListWealthCell(kit::TableViewCellStyle, std::string reuseIdentifier);
};
