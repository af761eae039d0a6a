/*
 * Adds one fixed caption to each row of the shared panel, so that the captions line up with the
 * values in panels of the same base placed beside it. The texts are set once; layout only centres
 * them again for the current width.
 */
#include "detail/AnalysisLeftNameView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double AnalysisLeftNameCaptionFontSize = 12;

}

AnalysisLeftNameView::AnalysisLeftNameView(const kit::Rect& frame)
    : AnalysisBackgroundBaseView(frame)
{
    for (const auto& label : { m_analysisLabel, m_actualLabel }) {
        label->setFont(FontAdditional::defaultFontWithSize(AnalysisLeftNameCaptionFontSize));
        label->setTextColor(ColorAdditional::textBlackColor());
    }
    m_analysisLabel->setText(kit::localizedString("race_analysis"));
    m_actualLabel->setText(kit::localizedString("race_actual"));
    contentView1().addSubview(m_analysisLabel);
    contentView2().addSubview(m_actualLabel);
}

void AnalysisLeftNameView::layoutSubviews()
{
    AnalysisBackgroundBaseView::layoutSubviews();
    const double width = bounds().width();
    // Both labels get the same box because each is placed in the coordinates of its own row.
    centre(*m_analysisLabel, 0, width, RowHeight);
    centre(*m_actualLabel, 0, width, RowHeight);
}
