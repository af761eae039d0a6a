/*
 * Shows a tip's reason as one multi-line label under a localized caption and derives the section's
 * height from that text. The height query and the layout both use the main screen's width less two
 * margins, so the text is drawn at the width it was measured at.
 */
#include "tips/RecommendDetailReasonView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Screen.h"
#include "service/models/ResRecommendDetail.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double RecommendDetailReasonFontSize = 13;
constexpr double Margin = 10;

}

RecommendDetailReasonView::RecommendDetailReasonView()
    : m_reasonLabel(std::make_shared<kit::Label>())
{
    headerTitleLabel().setText(kit::localizedString("race_recommend_reason_title1"));
    m_reasonLabel->setFont(FontAdditional::defaultFontWithSize(RecommendDetailReasonFontSize));
    m_reasonLabel->setTextColor(ColorAdditional::textBlackColor());
    m_reasonLabel->setNumberOfLines(0);
    contentView().addSubview(m_reasonLabel);
}

void RecommendDetailReasonView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    m_reasonLabel->setText(m_recommendDetail ? m_recommendDetail->reason().value_or("") : std::string());
    setNeedsLayout();
}

double RecommendDetailReasonView::getContentViewHeight() const
{
    const double width = kit::Screen::mainScreen().bounds().width() - 2 * Margin;
    // The unlimited height lets the label report its full wrapped text. On a 320-point screen it
    // is measured at 300, and 20 is added for the margins that doLayout takes off again.
    return m_reasonLabel->sizeThatFits({ width, std::numeric_limits<double>::max() }).height + 2 * Margin;
}

void RecommendDetailReasonView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const double width = kit::Screen::mainScreen().bounds().width() - 2 * Margin;
    m_reasonLabel->setFrame({ Margin, Margin, width, contentView().bounds().height() - 2 * Margin });
}
