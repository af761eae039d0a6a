/*
 * Shows the coins in a wealth ranking row. setCoinCount only writes the text and asks for a layout
 * pass. layoutSubviews then works from right to left: layoutCommonSubviews gives the right limit,
 * the icon and count are centred as a pair before it, and the name gets what is left.
 */
#include "tips/RankWealthCellView.h"

#include "kit/ui/Image.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double CoinFontSize = 13;
constexpr const char* CoinColor = "FFB254";
constexpr const char* CoinIconImage = "rank_wealth_coin_icon";
constexpr double RankWealthCellFiguresLeft = 135;
constexpr double IconToCountGap = 5;
constexpr double RankWealthCellNameLeft = 95;

}

RankWealthCellView::RankWealthCellView()
    : m_coinCountLabel(std::make_shared<kit::Label>())
    , m_coinIconView(std::make_shared<kit::ImageView>(kit::Image::imageNamed(CoinIconImage)))
{
    m_coinCountLabel->setFont(FontAdditional::defaultFontWithSize(CoinFontSize));
    m_coinCountLabel->setTextColor(kit::Color::colorWithHexRGB(CoinColor));
    addSubview(m_coinIconView);
    addSubview(m_coinCountLabel);
}

void RankWealthCellView::setCoinCount(const std::string& count)
{
    m_coinCountLabel->setText(DisplayText::name(count));
    setNeedsLayout();
}

void RankWealthCellView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double height = bounds().height();
    const double followLeft = layoutCommonSubviews();

    // Without an image the icon counts as zero wide, though the gap still enters the pair's width.
    auto image = m_coinIconView->image();
    const kit::Size iconSize = image ? image->size() : kit::Size {};
    const auto countSize = fittedSize(*m_coinCountLabel);
    const double pairWidth = iconSize.width + IconToCountGap + countSize.width;
    // With followLeft 255, a 15-wide icon and a 40-wide count, the pair is 60 wide and starts at
    // 135 + 60 - 30 = 165.
    const double pairLeft = RankWealthCellFiguresLeft + (followLeft - RankWealthCellFiguresLeft) / 2 - pairWidth / 2;
    m_coinIconView->setFrame({ pairLeft, (height - iconSize.height) / 2, iconSize.width, iconSize.height });
    m_coinCountLabel->setFrame({ pairLeft + iconSize.width + IconToCountGap, (height - countSize.height) / 2, countSize.width, countSize.height });

    const auto nameSize = fittedSize(*nameLabel());
    // A pair starting at 165 leaves the name at most 70; the lower bound stops a very wide count
    // from giving a negative width.
    const double nameWidth = std::max(0.0, std::min(nameSize.width, pairLeft - RankWealthCellNameLeft));
    nameLabel()->setFrame({ RankWealthCellNameLeft, (height - nameSize.height) / 2, nameWidth, nameSize.height });
}
