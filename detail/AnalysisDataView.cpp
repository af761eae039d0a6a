/*
 * Places the pre-match panel and, below it, the optional in-play panel in the content area of a
 * HeaderView. The flag set by setHasLiveAnalysis governs both the visibility of the second panel
 * and its share of the height, and the setter asks for a new layout.
 */
#include "detail/AnalysisDataView.h"

#include "kit/base/Localization.h"

AnalysisDataView::AnalysisDataView(const kit::Rect& frame)
    : HeaderView(frame)
{
    headerLabel().setText(kit::localizedString("analysis_data"));
    contentView().addSubview(m_startAnalysisView);
    contentView().addSubview(m_liveAnalysisView);
    m_liveAnalysisView->setHidden(true);
}

void AnalysisDataView::setHasLiveAnalysis(bool hasLiveAnalysis)
{
    m_hasLiveAnalysis = hasLiveAnalysis;
    m_liveAnalysisView->setHidden(!hasLiveAnalysis);
    setNeedsLayout();
}

double AnalysisDataView::getContentViewHeight() const
{
    // The gap counts only together with the second panel: 100 points alone, 205 with another 100
    // below.
    double height = m_startAnalysisView->getViewHeight();
    if (m_hasLiveAnalysis)
        height += m_liveAnalysisView->getViewHeight() + Gap;
    return height;
}

void AnalysisDataView::layoutSubviews()
{
    HeaderView::layoutSubviews();
    const double width = bounds().width();
    m_startAnalysisView->setFrame({ 0, 0, width, m_startAnalysisView->getViewHeight() });
    // Framed even while hidden, so showing it needs no other position.
    m_liveAnalysisView->setFrame({ 0, m_startAnalysisView->frame().maxY() + Gap, width, m_liveAnalysisView->getViewHeight() });
    m_startAnalysisView->setNeedsLayout();
    m_liveAnalysisView->setNeedsLayout();
}
