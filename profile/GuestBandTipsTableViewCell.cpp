/*
 * Builds a table row from the cell's own two labels plus one button, and places all three by hand.
 * The constructor sets fonts, colours and texts that do not change; layoutSubviews computes the
 * frames from the content view's current size and the left margin, so a margin change only has to
 * ask for a new layout.
 */
#include "profile/GuestBandTipsTableViewCell.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double BandCornerRadius = 3;
constexpr double BandFontSize = 12;
constexpr double TitleFontSize = 13;
constexpr double DetailFontSize = 12;
constexpr double BandRight = 10;

}

GuestBandTipsTableViewCell::GuestBandTipsTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_bandButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
{
    m_bandButton->setBackgroundColor(ColorAdditional::textGreenColor());
    m_bandButton->layer().setCornerRadius(BandCornerRadius);
    m_bandButton->setClipsToBounds(true);
    m_bandButton->setTitle(kit::localizedString("band"), kit::ControlStateNormal);
    m_bandButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_bandButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(BandFontSize));
    contentView()->addSubview(m_bandButton);
    textLabel()->setFont(FontAdditional::defaultBoldFontWithSize(TitleFontSize));
    textLabel()->setTextColor(ColorAdditional::textBlackColor());
    // The detail label depends on the cell style and may be null, so both this block and the
    // layout check it before use.
    if (auto* detail = detailTextLabel()) {
        detail->setFont(FontAdditional::defaultFontWithSize(DetailFontSize));
        detail->setTextColor(ColorAdditional::textRedColor());
    }
}

void GuestBandTipsTableViewCell::setLeftMargin(double margin)
{
    m_leftMargin = margin;
    setNeedsLayout();
}

void GuestBandTipsTableViewCell::layoutSubviews()
{
    // The base class lays out first; the frames set below then replace the ones it gave the
    // labels.
    kit::TableViewCell::layoutSubviews();
    const auto content = contentView()->bounds();
    auto* title = textLabel();
    auto* detail = detailTextLabel();
    const auto titleSize = title->sizeThatFits({});
    const auto detailSize = detail ? detail->sizeThatFits({}) : kit::Size {};
    // The free height is split in three: above the title, between the texts and below the detail.
    // With a height of 60 and texts of 16 and 14 the gap is 10: the title covers 10 to 26 and the
    // detail 36 to 50.
    const double gap = (content.height() - titleSize.height - detailSize.height) / 3;
    title->setFrame({ m_leftMargin, gap, titleSize.width, titleSize.height });
    if (detail)
        detail->setFrame({ m_leftMargin, title->frame().maxY() + gap, detailSize.width, detailSize.height });
    // In a content area 320 wide and 60 high the button starts at x 320 - 10 - 60 = 250 and y (60
    // - 30) / 2 = 15.
    m_bandButton->setFrame({ content.width() - BandRight - BandButtonSize.width, (content.height() - BandButtonSize.height) / 2, BandButtonSize.width, BandButtonSize.height });
}
