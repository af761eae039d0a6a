/*
 * Draws the three captions above the wealth ranking and a hairline under them. The texts are set
 * once at construction, and each layout pass measures the captions again and centres them on fixed
 * or width-dependent positions.
 */
#include "tips/RankWealthSectionHeaderView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double LabelFontSize = 11;
constexpr const char* LabelColor = "5D5E5F";
constexpr double LineHeight = 0.5;
constexpr double RankCentre = 22.5;
constexpr double UserCentre = 90;
// The figures stand between 135 and the follow button, taken as 55 wide with a 10-point margin.
constexpr double RankWealthSectionHeaderFiguresLeft = 135;
// This is 135 on the left plus 55 and 10 on the right, so the width minus 200 is the room for the
// figures.
constexpr double RankWealthSectionHeaderFiguresRightReserve = 200;

}

RankWealthSectionHeaderView::RankWealthSectionHeaderView()
    : m_label1(makeLabel("rang_list_rank"))
    , m_label2(makeLabel("rang_list_user"))
    , m_label3(makeLabel("rang_list_wealth"))
    , m_lineView(std::make_shared<kit::View>())
{
    setBackgroundColor(kit::Color::whiteColor());
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_label1);
    addSubview(m_label2);
    addSubview(m_label3);
    addSubview(m_lineView);
}

std::shared_ptr<kit::Label> RankWealthSectionHeaderView::makeLabel(const char* key)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(LabelFontSize));
    label->setTextColor(kit::Color::colorWithHexRGB(LabelColor));
    label->setText(kit::localizedString(key));
    return label;
}

void RankWealthSectionHeaderView::placeLabel(kit::Label& label, double centreX)
{
    constexpr double Unbounded = std::numeric_limits<double>::max();
    // Measuring without limits gives the caption its full size, so a long translation grows evenly
    // to both sides of the centre.
    const auto size = label.sizeThatFits({ Unbounded, Unbounded });
    label.setFrame({ centreX - size.width / 2, (bounds().height() - size.height) / 2, size.width, size.height });
}

void RankWealthSectionHeaderView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    placeLabel(*m_label1, RankCentre);
    placeLabel(*m_label2, UserCentre);
    // At width 375 the figures run from 135 to 310, and the centre is 135 + 175 / 2 = 222.5.
    placeLabel(*m_label3, RankWealthSectionHeaderFiguresLeft + (width - RankWealthSectionHeaderFiguresRightReserve) / 2);
    // The line is drawn inside the bounds, so it takes up the header's last half point.
    m_lineView->setFrame({ 0, bounds().height() - LineHeight, width, LineHeight });
}
