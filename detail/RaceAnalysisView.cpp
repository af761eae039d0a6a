/*
 * Stacks the basic, odds and forecast blocks by the heights they report, and hides the odds block
 * together with its gap when its height is 0.
 */
#include "detail/RaceAnalysisView.h"

#include "ui/ColorAdditional.h"

RaceAnalysisView::RaceAnalysisView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(ColorAdditional::backgroundGrayColor());
    addSubview(m_basicView);
    addSubview(m_panView);
    addSubview(m_dataView);
}

double RaceAnalysisView::getViewHeight() const
{
    // Must add up as layoutSubviews places the blocks: heights of 300, 100 and 200 give 610 with
    // two gaps, and 505 when the odds block has no height.
    double height = m_basicView->getViewHeight() + Gap + m_dataView->getViewHeight();
    double odds = m_panView->getViewHeight();
    if (odds > 0)
        height += Gap + odds;
    return height;
}

void RaceAnalysisView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_basicView->setFrame({ 0, 0, width, m_basicView->getViewHeight() });
    double below = m_basicView->frame().maxY();
    const double odds = m_panView->getViewHeight();
    m_panView->setHidden(odds <= 0);
    if (odds > 0) {
        m_panView->setFrame({ 0, below + Gap, width, odds });
        below = m_panView->frame().maxY();
    }
    m_dataView->setFrame({ 0, below + Gap, width, m_dataView->getViewHeight() });
    // Asked for explicitly, so that a block with new content is laid out even if its frame stays
    // the same.
    for (kit::View* block : { static_cast<kit::View*>(m_basicView.get()), static_cast<kit::View*>(m_panView.get()), static_cast<kit::View*>(m_dataView.get()) })
        block->setNeedsLayout();
}
