/*
 * Lays out the settings' section header label, after the base class's own layout so that the frame
 * set here is the one that stays.
 */
#include "profile/SettingTableViewHeaderFooterView.h"

#include <algorithm>

namespace {

constexpr double LabelLeft = 15;
constexpr double LabelBottomMargin = 5;

}

void SettingTableViewHeaderFooterView::layoutSubviews()
{
    PageDataTableViewHeaderFooterView::layoutSubviews();
    auto& label = *leagueNameLabel();
    const kit::Rect bounds = this->bounds();
    const kit::Size size = label.sizeThatFits({ bounds.width(), bounds.height() });
    // With a header 30 high and a label 14 high, the top is 30 - 5 - 14 = 11.
    label.setFrame({ LabelLeft, bounds.height() - LabelBottomMargin - size.height, std::min(size.width, bounds.width()), size.height });
}
