/*
 * Puts a captioned strip above a RaceAttackDataContentView and passes the attack data on to it.
 * The height is not fixed: it follows what the inner view reports, so getViewHeight and
 * layoutSubviews both ask that view each time. The owner reads getViewHeight to size this view.
 */
#include "detail/AnalysisHistoryAttackDataView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double CaptionFontSize = 10;
constexpr double CaptionLeft = 13;
constexpr double LineWidth = 0.5;

}

AnalysisHistoryAttackDataView::AnalysisHistoryAttackDataView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(std::nullopt);
    m_headerContentView->setBackgroundColor(std::nullopt);
    m_headerLabel->setFont(FontAdditional::defaultFontWithSize(CaptionFontSize));
    m_headerLabel->setTextColor(ColorAdditional::analysisGrayColor());
    m_headerLabel->setText(kit::localizedString("race_analysis_history_attack"));
    m_headerContentView->addSubview(m_headerLabel);
    m_attackDataContentView->setTextColor(ColorAdditional::textBlackColor());
    m_attackDataContentView->setIsShowPercentage(true);
    for (const auto& line : { m_lineView1, m_lineView2 })
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_headerContentView);
    addSubview(m_attackDataContentView);
    // Both hairlines are children of the whole view, so their frames below are in its coordinates
    // and not in the strip's.
    addSubview(m_lineView1);
    addSubview(m_lineView2);
}

void AnalysisHistoryAttackDataView::setAttackData(std::shared_ptr<ResAttack> attackData)
{
    m_attackData = std::move(attackData);
    // Passes the member, because the parameter is empty after the move above.
    m_attackDataContentView->setAttackData(m_attackData);
}

double AnalysisHistoryAttackDataView::getViewHeight() const
{
    // Strip plus bars: an inner height of 80 gives 100.
    return m_attackDataContentView->getViewHeight() + HeaderHeight;
}

void AnalysisHistoryAttackDataView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_headerContentView->setFrame({ 0, 0, width, HeaderHeight });
    kit::Size caption = m_headerLabel->sizeThatFits({});
    // The caption keeps a fixed left margin and is centred only vertically: a text 12 high starts
    // at (20 - 12) / 2 = 4.
    m_headerLabel->setFrame({ CaptionLeft, (HeaderHeight - caption.height) / 2, caption.width, caption.height });
    m_attackDataContentView->setFrame({ 0, HeaderHeight, width, m_attackDataContentView->getViewHeight() });
    m_attackDataContentView->setNeedsLayout();
    m_lineView1->setFrame({ 0, 0, width, LineWidth });
    // Runs from 19.5 to 20, so it stays inside the strip and does not cover the bars.
    m_lineView2->setFrame({ 0, HeaderHeight - LineWidth, width, LineWidth });
}
