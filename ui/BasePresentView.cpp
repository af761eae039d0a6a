/*
 * Presents and dismisses a popup made of a dimming glass and a content panel. The shorter present
 * and dismiss overloads forward to one virtual full form each, where a subclass can change the
 * behaviour. A present first attaches and lays out the popup, then moves the panel below the edge
 * and animates it to contentFrame. Taps and the logout notice both lead to dismissAnimated, and a
 * dismissal ends in finishDismissal.
 */
#include "ui/BasePresentView.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Window.h"
#include "service/ServiceNotifications.h"
#include "ui/ViewPosition.h"

namespace {

constexpr double AnimationDuration = 0.25;
constexpr double GlassAlpha = 0.6;
constexpr double DefaultContentSide = 200;

}

BasePresentView::BasePresentView()
    : BasePresentView(kit::Window::keyWindowBounds())
{
}

BasePresentView::BasePresentView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

BasePresentView::~BasePresentView() = default;

// Sets no frames: contentFrame is virtual, and a call during construction would not reach the
// subclass. layoutSubviews places both views later.
void BasePresentView::initializator()
{
    m_glassColorView = std::make_shared<kit::View>();
    m_glassColorView->setBackgroundColor(kit::Color::blackColor().colorWithAlphaComponent(GlassAlpha));
    // The view's alpha is separate from the colour's 0.6: animating it from 0 to 1 takes the
    // dimming from none to 60 percent black.
    m_glassColorView->setAlpha(0);
    addSubview(m_glassColorView);

    m_contentView = std::make_shared<kit::View>();
    addSubview(m_contentView);

    m_tapToDismissGestures = std::make_shared<kit::TapGestureRecognizer>();
    // The recognizer belongs to this view, so the action never outlives it.
    m_tapToDismissGestures->addTarget(this, KIT_ACTION(&BasePresentView::handleGestures));
    addGestureRecognizer(m_tapToDismissGestures);

    // Ends with the popup, so the handler never sees a dead one.
    m_observations.observe(kNotificationLogout, [this](const kit::Notification& notification) { handeNotification(notification); });
}

void BasePresentView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_glassColorView->setFrame(bounds());
    m_contentView->setFrame(contentFrame());
}

kit::Rect BasePresentView::contentFrame() const
{
    // In a popup of 320 x 480 this gives (60, 140, 200, 200).
    return { (frame().width() - DefaultContentSide) / 2, (frame().height() - DefaultContentSide) / 2, DefaultContentSide, DefaultContentSide };
}

void BasePresentView::handeNotification(const kit::Notification& notification)
{
    if (notification.name == kNotificationLogout)
        dismissAnimated(true);
}

bool BasePresentView::gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer)
{
    if (&recognizer != m_tapToDismissGestures.get())
        return true;
    // The point is in the panel's own coordinates, so it is compared with the bounds, not the
    // frame.
    kit::Point point = recognizer.locationInView(m_contentView.get());
    return !m_contentView->bounds().containsPoint(point) && m_isTapToDismiss;
}

void BasePresentView::handleGestures(kit::GestureRecognizer* sender)
{
    if (sender == m_tapToDismissGestures.get())
        dismissAnimated(true);
}

void BasePresentView::preparePresent(kit::View* inView)
{
    auto self = sharedView();
    if (inView) {
        inView->addSubview(self);
        // Just a given host sets the frame; in the key window the popup keeps the frame it was
        // constructed with.
        setFrame(inView->bounds());
    } else if (auto window = kit::Window::keyWindow()) {
        window->addSubview(self);
    }
    // Layout is forced before the panel is moved, because a pass still pending would put the panel
    // back at contentFrame and spoil the start position. With a height of 480 the panel then
    // starts at y 480.
    setNeedsLayout();
    layoutIfNeeded();
    ViewPosition::moveOriginToPointY(*m_contentView, frame().height());
}

void BasePresentView::presentAnimated(bool animated, Handler completion)
{
    presentAnimated(animated, {}, std::move(completion), nullptr);
}

void BasePresentView::presentAnimated(bool animated, Handler completion, kit::View& inView)
{
    presentAnimated(animated, {}, std::move(completion), &inView);
}

void BasePresentView::presentAnimated(bool animated, Handler animation, Handler completion)
{
    presentAnimated(animated, std::move(animation), std::move(completion), nullptr);
}

void BasePresentView::presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView)
{
    preparePresent(inView);
    m_isPresented = true;
    if (!animated) {
        m_glassColorView->setAlpha(1);
        m_contentView->setAlpha(1);
        // preparePresent left the panel below the edge, so it is put in place by hand here.
        m_contentView->setFrame(contentFrame());
        if (completion)
            completion();
        return;
    }
    setBackgroundColor(kit::Color::clearColor());
    kit::View::animate(
        AnimationDuration,
        [this, animation = std::move(animation)] {
            m_glassColorView->setAlpha(1);
            m_contentView->setFrame(contentFrame());
            m_contentView->setAlpha(1);
            if (animation)
                animation();
        },
        [self = sharedView(), completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void BasePresentView::dismissAnimated(bool animated, Handler completion)
{
    dismissAnimated(animated, {}, std::move(completion));
}

void BasePresentView::dismissAnimated(bool animated, Handler animation, Handler completion)
{
    m_isPresented = false;
    if (!animated) {
        // The caller's completion runs while the popup is still attached; the dismissal handler
        // runs after removal.
        if (completion)
            completion();
        finishDismissal();
        return;
    }
    auto self = std::static_pointer_cast<BasePresentView>(sharedView());
    kit::View::animate(
        AnimationDuration,
        [this, animation = std::move(animation)] {
            m_glassColorView->setAlpha(0);
            ViewPosition::moveOriginToPointY(*m_contentView, frame().height());
            if (animation)
                animation();
        },
        [self, completion = std::move(completion)](bool) {
            if (completion)
                completion();
            // A layout pass since the animation began may have returned the panel to contentFrame,
            // so it is moved out again before removal.
            ViewPosition::moveOriginToPointY(*self->m_contentView, self->frame().height());
            self->finishDismissal();
        });
}

void BasePresentView::finishDismissal()
{
    // The superview may hold the last reference; keep the popup until its handler has run.
    auto self = sharedView();
    removeFromSuperview();
    // The handler is taken out before it runs, so it can store a new one for the next dismissal.
    // The explicit null is needed because a moved-from std::function has an unspecified value.
    if (auto handler = std::move(m_dismissCompeltion)) {
        m_dismissCompeltion = nullptr;
        handler();
    }
}
