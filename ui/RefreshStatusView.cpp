/*
 * Holds the status, pull progress and ring common to a refresh header and footer. setStatus drops
 * repeated values and leaves the reaction to the subclass, while layout centres the ring across
 * the width and asks the subclass for its top.
 */
#include "ui/RefreshStatusView.h"

#include "ui/ScreenSize.h"

RefreshStatusView::RefreshStatusView(const kit::Rect& frame)
    : kit::View(frame)
    , m_indicator(std::make_shared<CircleProgressView>(kit::Rect { 0, 0, RingSide, RingSide }))
{
    setOpaque(false);
    m_indicator->setCircleRadius(8);
    addSubview(m_indicator);
}

double RefreshStatusView::moveDistance()
{
    return ScreenSize::isShort() ? 5 : 7.5;
}

double RefreshStatusView::heightFor(bool isMoveRefreshViewToBelow)
{
    // When moved, the height is 45 on a short screen and 42.5 on others.
    return isMoveRefreshViewToBelow ? FullHeight - moveDistance() : FullHeight;
}

void RefreshStatusView::setStatus(int32_t status)
{
    if (status == m_status)
        return;
    int32_t old = m_status;
    // Stored before the hook runs, so status() already gives the new value inside it.
    m_status = status;
    statusDidChange(old, status);
}

void RefreshStatusView::setProgress(double progress)
{
    m_progress = progress;
    m_indicator->setProgress(static_cast<float>(progress));
}

void RefreshStatusView::setIsMoveRefreshViewToBelow(bool moved)
{
    m_isMoveRefreshViewToBelow = moved;
    setNeedsLayout();
}

void RefreshStatusView::layoutSubviews()
{
    kit::View::layoutSubviews();
    kit::Size size = frame().size;
    m_indicator->setFrame({ (size.width - RingSide) / 2, ringTop(size.height), RingSide, RingSide });
}

std::vector<std::string> RefreshStatusView::dumpAttributes() const
{
    static const char* const names[] = { "idle", "armed", "busy" };
    // Guards the array index, since setStatus accepts any integer; 3 is reported as "status=3".
    if (m_status >= Idle && m_status <= Busy)
        return { names[m_status] };
    return { "status=" + std::to_string(m_status) };
}
