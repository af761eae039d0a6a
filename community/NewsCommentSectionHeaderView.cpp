/*
 * Keeps one label at the left of a plain strip, centered in its height. The text is set from
 * outside through titleLabel(), and layoutSubviews sizes the label to it.
 */
#include "community/NewsCommentSectionHeaderView.h"

#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TitleLeft = 15;
constexpr double NewsCommentSectionHeaderTitleFontSize = 10;
constexpr const char* TitleColor = "B2BAC2";

}

NewsCommentSectionHeaderView::NewsCommentSectionHeaderView(const kit::Rect& frame)
    : kit::View(frame)
    , m_titleLabel(std::make_shared<kit::Label>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(NewsCommentSectionHeaderTitleFontSize));
    m_titleLabel->setTextColor(kit::Color::colorWithHexRGB(TitleColor));
    addSubview(m_titleLabel);
}

NewsCommentSectionHeaderView::~NewsCommentSectionHeaderView() = default;

void NewsCommentSectionHeaderView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const auto size = m_titleLabel->sizeThatFits({ 0, 0 });
    // In a strip 20 points high, a 12-point label gets y = 4. The width is the text's own and
    // isn't cut to the strip.
    m_titleLabel->setFrame({ TitleLeft, (bounds().height() - size.height) / 2, size.width, size.height });
}
