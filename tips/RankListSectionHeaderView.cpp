/*
 * Turns the wealth header into a four-column one: the inherited third label is reworded to the win
 * rate and a fourth is added.
 */
#include "tips/RankListSectionHeaderView.h"

#include "kit/base/Localization.h"

namespace {

constexpr double FiguresLeft = 135;
constexpr double FiguresRightReserve = 200;
constexpr double ReturnRateShift = 10;

}

RankListSectionHeaderView::RankListSectionHeaderView()
    : m_label4(makeLabel("rang_list_return_rate"))
{
    label3()->setText(kit::localizedString("rang_list_win_rate"));
    addSubview(m_label4);
}

void RankListSectionHeaderView::layoutSubviews()
{
    // The base layout runs first so that the position given to label3 below is the one that stays.
    RankWealthSectionHeaderView::layoutSubviews();
    // At a width of 320 a column is 40, which gives positions 175 and 225.
    const double column = (bounds().width() - FiguresRightReserve) / 3;
    placeLabel(*label3(), FiguresLeft + column);
    placeLabel(*m_label4, FiguresLeft + ReturnRateShift + 2 * column);
}
