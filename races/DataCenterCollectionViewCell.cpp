/*
 * Lays a white title over a button that fills the tile.
 */
#include "races/DataCenterCollectionViewCell.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TitleFontSize = 9;
constexpr double TitleBottom = 5;

}

DataCenterCollectionViewCell::DataCenterCollectionViewCell(const kit::Rect& frame)
    : kit::CollectionViewCell(frame)
    , m_button(std::make_shared<kit::Button>())
    , m_textLabel(std::make_shared<kit::Label>())
{
    m_textLabel->setFont(FontAdditional::defaultBoldFontWithSize(TitleFontSize));
    m_textLabel->setTextColor(kit::Color::whiteColor());
    // The button goes in first so that the title, added after it, is drawn on top of the picture.
    contentView()->addSubview(m_button);
    contentView()->addSubview(m_textLabel);
}

void DataCenterCollectionViewCell::layoutSubviews()
{
    kit::CollectionViewCell::layoutSubviews();
    const kit::Rect bounds = this->bounds();
    m_button->setFrame(bounds);
    const kit::Size size = m_textLabel->sizeThatFits({});
    // The title is centred across and ends 5 points above the bottom: in an 80 by 60 tile, a 30 by
    // 11 title sits at x 25, y 44.
    m_textLabel->setFrame({ (bounds.width() - size.width) / 2, bounds.height() - TitleBottom - size.height, size.width, size.height });
}
