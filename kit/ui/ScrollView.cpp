/*
 * Scrolls by moving the origin of the view's bounds: code, drags and flicks all go through
 * setBounds, which tells the delegate when the origin changed. The pan recognizer drives
 * beginDragging, dragBy and endDragging, and the last of these picks a resting offset, lets the
 * delegate adjust it and animates there. A serial numbers the animated motions, so the completion
 * of one that a newer motion overtook reports nothing. Zooming resizes the view named by the
 * delegate and makes its size the content size.
 */
#include "kit/ui/ScrollView.h"

#include "kit/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

ScrollView::ScrollView()
    : ScrollView(Rect {})
{
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
    , m_pan(std::make_shared<PanGestureRecognizer>())
{
    setClipsToBounds(true);
    // The recognizer belongs to this view, so the raw pointer in its action cannot outlive it.
    m_pan->addTarget(this, "handlePan", [this](GestureRecognizer&) { handlePan(); });
    // A drag mostly along an axis the view cannot scroll is not its own: a list that only
    // scrolls up and down leaves sideways swipes to the page that holds it.
    m_pan->setBeginsForMovement([this](Point movement) {
        return std::abs(movement.x) > std::abs(movement.y) ? canScrollHorizontally() : canScrollVertically();
    });
    addGestureRecognizer(m_pan);
}

ScrollView::~ScrollView() = default;

void ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// ---- offset, size and insets ----

void ScrollView::setBounds(const Rect& b)
{
    Point old = bounds().origin;
    View::setBounds(b);
    // Only a moved origin counts as scrolling; a plain resize tells nobody. While an animated move
    // is being set up the notice is held back and sent by that method instead.
    if (old != bounds().origin && !m_holdScrollNotice)
        notifyDidScroll();
}

void ScrollView::notifyDidScroll()
{
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset)
{
    // An offset set by code wins over a flick under way, which then ends without the delegate
    // hearing that deceleration ended.
    stopDecelerating();
    Rect b = bounds();
    setBounds({ offset, b.size });
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopDecelerating();
    unsigned long serial = ++m_motionSerial;
    Point old = contentOffset();
    std::weak_ptr<View> weak = weak_from_this();
    // Held so that the delegate is told once, after the animation has been set up, and not from
    // inside the animation block.
    m_holdScrollNotice = true;
    View::animate(
        AnimationDuration, [&] { setBounds({ offset, bounds().size }); },
        [weak, serial](bool finished) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            // An interrupted or overtaken animation is not reported as ended.
            if (!self || !finished || self->m_motionSerial != serial)
                return;
            if (auto d = self->delegate())
                d->scrollViewDidEndScrollingAnimation(*self);
        });
    m_holdScrollNotice = false;
    if (contentOffset() != old)
        notifyDidScroll();
}

void ScrollView::setContentSize(Size size)
{
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    if (m_contentInset == insets)
        return;
    m_contentInset = insets;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point min = minimumContentOffset();
    Size size = bounds().size;
    // Never below the minimum, so content smaller than the view has a single resting offset and
    // clampedOffset gets an ordered range. Without insets, content 300 high in a view of 480 gives
    // -180, raised to 0; content 1000 high gives 520.
    return {
        std::max(min.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(min.y, m_contentSize.height + m_contentInset.bottom - size.height),
    };
}

Point ScrollView::clampedOffset(Point p) const
{
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    return { std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y) };
}

bool ScrollView::canScrollHorizontally() const
{
    return m_alwaysBounceHorizontal || m_contentSize.width + m_contentInset.left + m_contentInset.right > bounds().width();
}

bool ScrollView::canScrollVertically() const
{
    return m_alwaysBounceVertical || m_contentSize.height + m_contentInset.top + m_contentInset.bottom > bounds().height();
}

// ---- drags ----

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
    // Ends the drag where it stands, with no deceleration. With the flag cleared, later dragBy and
    // endDragging calls return at once.
    if (!enabled && m_dragging) {
        m_dragging = false;
        if (auto d = delegate())
            d->scrollViewDidEndDragging(*this, false);
    }
}

void ScrollView::beginDragging()
{
    if (!m_scrollEnabled || m_dragging)
        return;
    stopDecelerating();
    m_dragging = true;
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(Point finger)
{
    if (!m_dragging)
        return;
    // From the offset as it is now: a delegate may have moved it during the drag.
    Point offset = contentOffset();
    // The offset moves against the finger: 10 points down takes y from 100 to 90. With bouncing
    // on, a drag may pass the limits, and the clamped resting offset brings it back afterwards.
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    if (canScrollHorizontally()) {
        offset.x -= finger.x;
        if (!m_bounces)
            offset.x = std::clamp(offset.x, min.x, max.x);
    }
    if (canScrollVertically()) {
        offset.y -= finger.y;
        if (!m_bounces)
            offset.y = std::clamp(offset.y, min.y, max.y);
    }
    setBounds({ offset, bounds().size });
}

Point ScrollView::restingOffsetFor(Point velocity) const
{
    Point current = contentOffset();
    if (!m_pagingEnabled) {
        return clampedOffset({ current.x + velocity.x * DecelerationReach, current.y + velocity.y * DecelerationReach });
    }
    auto page = [](double offset, double pageSize, double v) {
        // An empty view has no pages, and dividing by its size would give no usable index.
        if (pageSize <= 0)
            return offset;
        double p = offset / pageSize;
        // A flick goes to the next page boundary in its direction. With pages of 320 and an offset
        // of 400, p is 1.25: forward gives page 2 (640), backward page 1 (320), and no velocity
        // rounds to page 1. From exactly page 1, a flick leads to page 2 or 0.
        double index = v > 0 ? std::floor(p) + 1 : v < 0 ? std::ceil(p) - 1
                                                         : std::round(p);
        return index * pageSize;
    };
    Size size = bounds().size;
    return clampedOffset({ page(current.x, size.width, velocity.x), page(current.y, size.height, velocity.y) });
}

void ScrollView::endDragging(Point fingerVelocity)
{
    if (!m_dragging)
        return;
    // Turns the finger's velocity into the offset's, and drops the axis that cannot scroll.
    Point velocity {
        canScrollHorizontally() ? -fingerVelocity.x : 0,
        canScrollVertically() ? -fingerVelocity.y : 0,
    };
    Point target = restingOffsetFor(velocity);
    // The delegate calls below may release the last other reference to this view.
    auto keep = sharedView();
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, velocity, target);
    m_dragging = false;
    // Compared only after the delegate has had its chance to change the target. Content pulled
    // past an end also decelerates, since its clamped target differs from where it is.
    bool decelerate = target != contentOffset();
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, decelerate);
    // The delegate may have begun a new drag in the call above, which then takes over.
    if (!decelerate || m_dragging)
        return;
    m_decelerating = true;
    unsigned long serial = ++m_motionSerial;
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    // Moving the offset from the callback stops the deceleration, and a newer motion changes the
    // serial; either way this one must not start.
    if (!m_decelerating || m_motionSerial != serial)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    Point old = contentOffset();
    m_holdScrollNotice = true;
    View::animate(
        DecelerationDuration, [&] { setBounds({ target, bounds().size }); },
        [weak, serial](bool) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            // The finished flag is not consulted here; the serial and m_decelerating tell whether
            // this motion is still the current one.
            if (!self || self->m_motionSerial != serial || !self->m_decelerating)
                return;
            self->m_decelerating = false;
            if (auto d = self->delegate())
                d->scrollViewDidEndDecelerating(*self);
        });
    m_holdScrollNotice = false;
    if (contentOffset() != old)
        notifyDidScroll();
}

void ScrollView::stopDecelerating()
{
    if (!m_decelerating)
        return;
    m_decelerating = false;
    // Makes the pending completion stale, even if another deceleration has begun by the time it
    // runs.
    ++m_motionSerial;
}

void ScrollView::handlePan()
{
    auto& pan = *m_pan;
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        // Falls through so that the movement which made the recognizer begin is applied too.
        beginDragging();
        [[fallthrough]];
    case GestureRecognizer::State::Changed:
        dragBy(pan.translationInView(this));
        // dragBy adds to the current offset, so the translation is zeroed after each step;
        // otherwise earlier movement would be counted again.
        pan.setTranslation({}, this);
        break;
    case GestureRecognizer::State::Ended:
        // Where the finger lifted, should that be off its last move.
        if (Point rest = pan.translationInView(this); rest != Point {})
            dragBy(rest);
        endDragging(pan.velocityInView(this));
        break;
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        // An aborted drag also ends through endDragging, so the delegate gets its end-of-drag
        // calls here too.
        endDragging();
        break;
    case GestureRecognizer::State::Possible:
        break;
    }
}

// ---- zoom ----

void ScrollView::applyZoom(View* zoomView, double scale)
{
    // The size at scale 1 is worked out with the old scale before the new one is stored: a frame
    // 200 wide at scale 2 is 100 unzoomed, and 300 at scale 3. Callers make sure the old scale is
    // above zero.
    Rect f = zoomView->frame();
    double unzoomedWidth = f.width() / m_zoomScale;
    double unzoomedHeight = f.height() / m_zoomScale;
    m_zoomScale = scale;
    zoomView->setFrame({ f.x(), f.y(), unzoomedWidth * scale, unzoomedHeight * scale });
    setContentSize(zoomView->frame().size);
    if (auto d = delegate())
        d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale)
{
    setZoomScale(scale, false);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    auto d = delegate();
    View* zoomView = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomView || m_zoomScale <= 0)
        return;
    // std::clamp needs ordered limits, so a maximum below the minimum is raised to it: limits 1
    // and 0.5 always give 1.
    scale = std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
    if (animated)
        View::animate(AnimationDuration, [&] { applyZoom(zoomView, scale); });
    else
        applyZoom(zoomView, scale);
}

void ScrollView::pinchToScale(double scale)
{
    auto d = delegate();
    View* zoomView = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomView || !m_scrollEnabled || m_zoomScale <= 0)
        return;
    auto keep = sharedView();
    m_zooming = true;
    d->scrollViewWillBeginZooming(*this, zoomView);
    applyZoom(zoomView, std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale)));
    m_zooming = false;
    // Asks for the delegate again, as the callbacks above may have replaced or cleared it. The
    // scale passed is the clamped one, not the one requested.
    if (auto d2 = delegate())
        d2->scrollViewDidEndZooming(*this, zoomView, m_zoomScale);
}

std::vector<std::string> ScrollView::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    out.push_back("offset=" + toString(contentOffset()));
    out.push_back("content=" + toString(m_contentSize));
    return out;
}

}
