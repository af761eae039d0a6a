/*
 * Builds a row with a title at the left and an arrow image at the right, both added to the base
 * class's content block. The constructor fixes font, colour, text and image, the reported height
 * is constant, and layout centres the two vertically at their own sizes.
 */
#include "tips/SubmitRecommendTipsView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double SubmitRecommendTipsContentHeight = 44;
constexpr double SubmitRecommendTipsInset = 10;
constexpr double SubmitRecommendTipsTitleFontSize = 12;
constexpr const char* SubmitRecommendTipsTitleKey = "recommend_rules";
constexpr const char* SubmitRecommendTipsArrowImage = "arrow_normal";

}

SubmitRecommendTipsView::SubmitRecommendTipsView(const kit::Rect& frame)
    : HeaderFooterBaseView(frame)
    , m_titleLabel(std::make_shared<kit::Label>())
    , m_imageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed(SubmitRecommendTipsArrowImage)))
{
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(SubmitRecommendTipsTitleFontSize));
    m_titleLabel->setTextColor(ColorAdditional::textBlackColor());
    m_titleLabel->setText(kit::localizedString(SubmitRecommendTipsTitleKey));
    contentView().addSubview(m_titleLabel);
    contentView().addSubview(m_imageView);
}

void SubmitRecommendTipsView::doLayout()
{
    // The base class goes first, because the content block's bounds are read right after.
    HeaderFooterBaseView::doLayout();
    const kit::Rect content = contentView().bounds();
    kit::Size arrow = m_imageView->image() ? m_imageView->image()->size() : kit::Size {};
    // An image of 8 by 14 in a block of 320 by 44 lands at x = 320 - 10 - 8 = 302 and y = (44 -
    // 14) / 2 = 15; without an image the size is zero.
    m_imageView->setFrame({ content.width() - SubmitRecommendTipsInset - arrow.width, (content.height() - arrow.height) / 2, arrow.width, arrow.height });
    kit::Size title = m_titleLabel->sizeThatFits({});
    m_titleLabel->setFrame({ SubmitRecommendTipsInset, (content.height() - title.height) / 2, title.width, title.height });
}

double SubmitRecommendTipsView::getContentViewHeight() const
{
    return SubmitRecommendTipsContentHeight;
}
