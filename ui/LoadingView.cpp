/*
 * Wraps a progress ring in a transparent view, pairing its visibility with its animation so that a
 * stopped ring is not seen.
 */
#include "ui/LoadingView.h"

#include "ui/ViewPosition.h"

LoadingView::LoadingView(const kit::Rect& frame)
    : kit::View(frame)
{
    setOpaque(false);
    setBackgroundColor(kit::Color::clearColor());
    m_circleProgressView->setHidden(true);
    addSubview(m_circleProgressView);
}

void LoadingView::startAnimation()
{
    m_circleProgressView->setHidden(false);
    m_circleProgressView->startAnimating();
}

void LoadingView::stopAnimation()
{
    m_circleProgressView->setHidden(true);
    m_circleProgressView->stopAnimating();
}

void LoadingView::layoutSubviews()
{
    kit::View::layoutSubviews();
    // Only the centre is set, so the ring keeps its 50 x 50 size.
    m_circleProgressView->setCenter(ViewPosition::middlePoint(*this));
}
