/*
 * Supplies a RankWealthCellView as content; the base class does the rest.
 */
#include "tips/RankListWealthCell.h"

#include "tips/RankWealthCellView.h"

RankListWealthCell::RankListWealthCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : RankListRateCell(style, std::move(reuseIdentifier), std::make_shared<RankWealthCellView>())
{
}
