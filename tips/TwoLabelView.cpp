/*
 * Lays out two labels of the same font and colour, each at its natural size, so that the left one
 * grows rightwards from its margin and the right one leftwards from its own.
 */
#include "tips/TwoLabelView.h"

#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double TwoLabelFontSize = 13;
constexpr double SideMargin = 10;

}

TwoLabelView::TwoLabelView()
    : m_leftLabel(std::make_shared<kit::Label>())
    , m_rightLabel(std::make_shared<kit::Label>())
{
    for (const auto& label : { m_leftLabel, m_rightLabel }) {
        label->setFont(FontAdditional::defaultFontWithSize(TwoLabelFontSize));
        label->setTextColor(ColorAdditional::textBlackColor());
        addSubview(label);
    }
}

void TwoLabelView::layoutSubviews()
{
    kit::View::layoutSubviews();
    constexpr double Unbounded = std::numeric_limits<double>::max();
    const double width = bounds().width();
    const double height = bounds().height();
    // Measured without bounds, so each size is that of the whole text.
    const auto left = m_leftLabel->sizeThatFits({ Unbounded, Unbounded });
    const auto right = m_rightLabel->sizeThatFits({ Unbounded, Unbounded });
    m_leftLabel->setFrame({ SideMargin, (height - left.height) / 2, left.width, left.height });
    // In a row 320 wide, a right text 50 wide starts at 320 - 10 - 50 = 260.
    m_rightLabel->setFrame({ width - SideMargin - right.width, (height - right.height) / 2, right.width, right.height });
}
