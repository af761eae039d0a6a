/*
 * Stacks three blocks in the content area of a HeaderView and reports the height they need. One
 * flag decides both whether the third block is visible and whether it counts in the height, so
 * after setHasHistoryAttack the height has to be read again.
 */
#include "detail/AnalysisBasicView.h"

#include "kit/base/Localization.h"

AnalysisBasicView::AnalysisBasicView(const kit::Rect& frame)
    : HeaderView(frame)
{
    headerLabel().setText(kit::localizedString("analysis_basic"));
    contentView().addSubview(m_latestRaceResultView);
    contentView().addSubview(m_focusRateHistoryView);
    contentView().addSubview(m_historyAttackDataView);
    // Agrees with m_hasHistoryAttack, which starts out false.
    m_historyAttackDataView->setHidden(true);
}

void AnalysisBasicView::setHasHistoryAttack(bool hasHistoryAttack)
{
    m_hasHistoryAttack = hasHistoryAttack;
    m_historyAttackDataView->setHidden(!hasHistoryAttack);
    setNeedsLayout();
}

double AnalysisBasicView::getContentViewHeight() const
{
    // Has to add up the same heights and gaps as layoutSubviews. With 100 points of results and
    // the 120 of the rate grid this is 225; attack figures of 80 make it 310.
    double height = m_latestRaceResultView->getViewHeight() + Gap + m_focusRateHistoryView->getViewHeight();
    if (m_hasHistoryAttack)
        height += m_historyAttackDataView->getViewHeight() + Gap;
    return height;
}

void AnalysisBasicView::layoutSubviews()
{
    HeaderView::layoutSubviews();
    const double width = bounds().width();
    m_latestRaceResultView->setFrame({ 0, 0, width, m_latestRaceResultView->getViewHeight() });
    m_focusRateHistoryView->setFrame({ 0, m_latestRaceResultView->frame().maxY() + Gap, width, m_focusRateHistoryView->getViewHeight() });
    m_historyAttackDataView->setFrame({ 0, m_focusRateHistoryView->frame().maxY() + Gap, width, m_historyAttackDataView->getViewHeight() });
    m_historyAttackDataView->setNeedsLayout();
}
