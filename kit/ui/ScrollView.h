#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {

class PanGestureRecognizer;
class ScrollView;

// What a scroll view tells its delegate; every operation is optional. Tables, collections and
// text views take their own delegate interfaces, which derive from this one virtually, through the
// same slot, so one object can be the delegate of several roles (a refreshable list is both the
// scroll delegate of its base and the table delegate of its subclass). A class that names this
// interface among its bases beside one of those derives from it virtually too.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // The content offset changed: by a drag, a deceleration, an animation or code.
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // The finger lifts. `velocity` is the content offset's, in points per second; the delegate may
    // move the offset at which the content comes to rest (setting it to the current offset stops
    // the content where it is).
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) { }
    // `decelerate`: the content goes on moving to its resting offset.
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*decelerate*/) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    // An animated setContentOffset has ended.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }

    // The subview that zooming scales; none (the default) turns zooming off.
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View*) { }
    virtual void scrollViewDidZoom(ScrollView&) { }
    virtual void scrollViewDidEndZooming(ScrollView&, View*, double /*scale*/) { }
};

// A view whose content is larger than itself and moves under it. The content offset is the origin
// of the bounds; the content size and insets set how far it may move: between (−left, −top) and
// (content width + right − width, content height + bottom − height), the minimum winning.
//
// Drags: a finger is simulated (by tests, and by the view's own pan recognizer for real touches)
// with beginDragging, dragBy and endDragging, which give the delegate calls in the platform's
// order: will-begin-dragging; did-scroll at every move; will-end-dragging with the resting
// offset, which the delegate may change; did-end-dragging; then, when the resting offset differs
// from the current one, will-begin-decelerating, did-scroll at once (the content is put at rest
// there, as an animation of DecelerationDuration) and did-end-decelerating when that time has
// passed. Content follows the finger one to one, also past the edges while bouncing is allowed on
// that axis; the resting offset is brought back inside the edges (and to a page with paging).
//
// Zooming scales the frame size of the delegate's zoom view (its bounds grow with it; no
// transform is used), keeping its origin, and sets the content size to that frame's size.
// Main thread.
class ScrollView : public View {
public:
    // setContentOffset(…, true) and setZoomScale(…, true) take this long.
    static constexpr double AnimationDuration = 0.3;
    // From the release of a drag to did-end-decelerating.
    static constexpr double DecelerationDuration = 0.5;
    // The resting offset lies this many seconds of the release velocity beyond the release point.
    static constexpr double DecelerationReach = 0.5;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate>);

    Point contentOffset() const { return bounds().origin; }
    // Moves the content at once (stopping a deceleration) and tells did-scroll when it moved.
    void setContentOffset(Point);
    // Animated: the offset takes its new value at once (recorded as an animation of the bounds),
    // did-scroll follows, and did-end-scrolling-animation after AnimationDuration.
    void setContentOffset(Point, bool animated);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size);
    const EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets&);
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool bounces() const { return m_bounces; }
    void setBounces(bool b) { m_bounces = b; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_alwaysBounceVertical = b; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool b) { m_alwaysBounceHorizontal = b; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // Turning scrolling off ends a running drag where it is.
    void setScrollEnabled(bool);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool p) { m_pagingEnabled = p; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool s) { m_showsHorizontalIndicator = s; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool s) { m_showsVerticalIndicator = s; }

    bool isTracking() const { return m_dragging; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // A finger on the content: it comes down (and stops a deceleration), moves by a distance (a
    // move down and to the right shows content further up and to the left), and lifts with a
    // velocity in points per second. Nothing happens while scrolling is off, and moves and lifts
    // without a finger down are ignored.
    void beginDragging();
    void dragBy(Point fingerTranslation);
    void endDragging(Point fingerVelocity = {});

    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double s) { m_minimumZoomScale = s; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double s) { m_maximumZoomScale = s; }
    double zoomScale() const { return m_zoomScale; }
    bool isZooming() const { return m_zooming; }
    // Brought within the minimum and maximum; tells did-zoom. Nothing without a zoom view.
    void setZoomScale(double scale);
    void setZoomScale(double scale, bool animated);
    // Two fingers that pinch the content to a scale and lift: will-begin-zooming, the zoom (within
    // the limits) with did-zoom, did-end-zooming with the scale reached.
    void pinchToScale(double scale);

    // Follows real touches: drags the content as beginDragging / dragBy / endDragging do, lifting
    // with the finger's velocity over its last moments (PanGestureRecognizer::velocityInView): a
    // finger that rested before it lifted leaves the content where it is.
    PanGestureRecognizer& panGestureRecognizer() const { return *m_pan; }

    void setBounds(const Rect&) override;
    std::vector<std::string> dumpAttributes() const override;

protected:
    // Whether a drag may move the content along each axis (content larger than the view, or
    // bouncing always allowed on it).
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

private:
    void handlePan();
    Point restingOffsetFor(Point contentVelocity) const;
    Point clampedOffset(Point) const;
    void stopDecelerating();
    void applyZoom(View* zoomView, double scale);
    void notifyDidScroll();

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_dragging = false;
    bool m_decelerating = false;
    // Counts decelerations and scroll animations, so that a stale completion does nothing.
    unsigned long m_motionSerial = 0;
    // While set, bounds changes do not tell did-scroll (an animation block runs; it tells after).
    bool m_holdScrollNotice = false;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    double m_zoomScale = 1;
    bool m_zooming = false;
};

}
