/*
 * Routes one finger's touch through a view tree, keeps the root controller's view as large as the
 * window, and gathers layout requests into one run-loop task. A touch-down fills m_active with the
 * hit view and the recognizers found from it upwards; moves and the lift then reach the
 * recognizers first and the view second, and finishTouch clears the state. Callbacks can end the
 * touch, so feedRecognizers and deliverPhase test m_active again after them.
 */
#include "kit/ui/Window.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TapGestureRecognizer.h"

#include <cmath>

namespace kit {

namespace {
// Weak, so being key does not keep a window alive.
std::weak_ptr<Window> g_keyWindow;
constexpr double RepeatTapInterval = 0.35;
constexpr double RepeatTapDistance = 10;

bool recognized(GestureRecognizer::State s)
{
    return s == GestureRecognizer::State::Began || s == GestureRecognizer::State::Changed || s == GestureRecognizer::State::Ended;
}
}

Window::Window()
    : Window(Rect {})
{
}

Window::Window(const Rect& frame)
    : View(frame)
{
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (m_rootViewController == controller)
        return;
    if (m_rootViewController) {
        // viewIfLoaded() avoids loading a view just to remove it, and the superview check leaves
        // alone a view that has since moved elsewhere.
        if (View* old = m_rootViewController->viewIfLoaded(); old && old->superview() == this)
            old->removeFromSuperview();
    }
    m_rootViewController = std::move(controller);
    if (m_rootViewController) {
        const auto& view = m_rootViewController->view();
        view->setFrame(bounds());
        insertSubview(view, 0);
    }
}

void Window::layoutSubviews()
{
    View::layoutSubviews();
    if (m_rootViewController) {
        if (View* root = m_rootViewController->viewIfLoaded(); root && root->superview() == this)
            root->setFrame(bounds());
    }
}

void Window::makeKeyWindow()
{
    // A window that no shared_ptr owns locks to null here, which leaves no key window at all.
    g_keyWindow = std::static_pointer_cast<Window>(weak_from_this().lock());
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
    layoutIfNeeded();
}

bool Window::isKeyWindow() const
{
    return g_keyWindow.lock().get() == this;
}

std::shared_ptr<Window> Window::keyWindow()
{
    return g_keyWindow.lock();
}

Rect Window::keyWindowBounds()
{
    auto window = keyWindow();
    return window ? window->bounds() : Rect {};
}

void Window::scheduleLayoutPass()
{
    if (m_layoutPassPending)
        return;
    m_layoutPassPending = true;
    std::weak_ptr<View> weak = weak_from_this();
    // Without a shared owner the posted task could not find the window again, so the flag is taken
    // back and a later call can still post.
    if (weak.expired()) {
        m_layoutPassPending = false;
        return;
    }
    RunLoop::main().post([weak] {
        auto view = weak.lock();
        if (!view)
            return;
        // Cleared before the layout, so that a request made during it posts a new pass instead of
        // being swallowed.
        static_cast<Window*>(view.get())->m_layoutPassPending = false;
        view->layoutIfNeeded();
    });
}

// ---- touches ----

void Window::sendTouchBegan(Point p)
{
    // Cancelling the earlier touch resets its recognizers and sets m_lastLiftTime to -1, so the
    // new touch counts as a first tap.
    if (m_active)
        sendTouchCancelled();
    layoutIfNeeded();
    double now = RunLoop::main().now();
    auto hit = hitTest(p, nullptr);
    if (!hit)
        return;
    for (View* v = hit.get(); v; v = v->superview())
        if (v->handlesOwnTaps()) {
            setLastUsedControl(v);
            break;
        }
    // Both limits are inclusive. After a first tap lifted at 2.00 s at (100, 100), a touch at 2.30
    // s at (106, 108) is exactly 10 points away and gets tapCount 2; at 2.40 s it would get 1.
    bool repeated = m_lastLiftTime >= 0 && now - m_lastLiftTime <= RepeatTapInterval && std::hypot(p.x - m_lastLiftPoint.x, p.y - m_lastLiftPoint.y) <= RepeatTapDistance;
    int tapCount = repeated ? m_lastTapCount + 1 : 1;
    auto touch = std::make_shared<Touch>(hit, this, p, now, tapCount);

    ActiveTouch active { touch, hit, {}, nullptr, false };
    const bool ownTap = hit->handlesOwnTaps();
    for (View* v = hit.get(); v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled())
                continue;
            // Only tap recognizers of superviews are left out; the hit view's own, and other kinds
            // further up, still take part.
            if (ownTap && v != hit.get() && dynamic_cast<TapGestureRecognizer*>(r.get()))
                continue;
            if (auto d = r->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*r, *touch))
                continue;
            active.recognizers.push_back(r);
        }
    }
    m_active = std::move(active);
    TouchSet touches { touch };
    Event event(touches, now);
    feedRecognizers(&GestureRecognizer::touchesBegan, touches, event);
    if (m_active && !m_active->viewCancelled)
        m_active->view->touchesBegan(touches, &event);
}

void Window::deliverPhase(Touch::Phase phase, Point p, void (GestureRecognizer::*toRecognizer)(const TouchSet&, const Event*), void (View::*toView)(const TouchSet&, const Event*))
{
    auto touch = m_active->touch;
    auto view = m_active->view; // kept: an action may take the view away
    double now = RunLoop::main().now();
    touch->update(phase, p, now);
    TouchSet touches { touch };
    Event event(touches, now);
    feedRecognizers(toRecognizer, touches, event);
    if (m_active && !m_active->viewCancelled)
        ((*view).*toView)(touches, &event);
}

void Window::setLastUsedControl(View* control)
{
    m_lastUsedControl = control ? control->weak_from_this() : std::weak_ptr<View> {};
}

void Window::sendTouchMoved(Point p)
{
    if (m_active)
        deliverPhase(Touch::Phase::Moved, p, &GestureRecognizer::touchesMoved, &View::touchesMoved);
}

bool Window::tapCentreOf(View& view)
{
    Window* window = view.window();
    if (!window)
        return false;
    window->layoutIfNeeded();
    const Point centre = view.convertPointTo(view.bounds().center(), nullptr);
    // Looked up before the touch is sent, because the tap's action may rearrange the tree. The
    // touch goes out even if another view covers the centre; the result is then false.
    auto hit = window->hitTest(centre, nullptr);
    window->sendTouchBegan(centre);
    window->sendTouchEnded(centre);
    return hit && hit->isDescendantOfView(&view);
}

void Window::sendTouchEnded(Point p)
{
    if (!m_active)
        return;
    // Held here because a callback may clear m_active before the lift is recorded.
    auto touch = m_active->touch;
    deliverPhase(Touch::Phase::Ended, p, &GestureRecognizer::touchesEnded, &View::touchesEnded);
    m_lastLiftTime = touch->timestamp();
    m_lastLiftPoint = p;
    m_lastTapCount = touch->tapCount();
    finishTouch();
}

void Window::sendTouchCancelled()
{
    if (!m_active)
        return;
    auto touch = m_active->touch;
    double now = RunLoop::main().now();
    touch->update(Touch::Phase::Cancelled, touch->locationInView(nullptr), now);
    TouchSet touches { touch };
    Event event(touches, now);
    for (const auto& r : m_active->recognizers)
        r->touchesCancelled(touches, &event);
    if (!m_active->viewCancelled)
        m_active->view->touchesCancelled(touches, &event);
    // No lift is remembered, so the next touch-down starts again at tapCount 1.
    m_lastLiftTime = -1;
    finishTouch();
}

void Window::feedRecognizers(void (GestureRecognizer::*phase)(const TouchSet&, const Event*), const TouchSet& touches, const Event& event)
{
    if (!m_active)
        return;
    // A copy, since a callback that ends the touch would destroy the list being walked.
    auto recognizers = m_active->recognizers;
    for (const auto& r : recognizers) {
        if (!m_active)
            return;
        if (m_active->winner && m_active->winner != r)
            continue;
        auto s = r->state();
        if (s == GestureRecognizer::State::Failed || s == GestureRecognizer::State::Cancelled)
            continue;
        if (s == GestureRecognizer::State::Ended)
            continue;
        ((*r).*phase)(touches, &event);
        if (!m_active)
            return;
        // The first to recognize wins, in the order gathered: the hit view's recognizers come
        // before its superviews'. The losers are set to Failed, so later phases skip them until
        // finishTouch resets them.
        if (!m_active->winner && recognized(r->state())) {
            m_active->winner = r;
            for (const auto& other : m_active->recognizers) {
                if (other != r)
                    other->m_state = GestureRecognizer::State::Failed;
            }
            if (r->cancelsTouchesInView() && !m_active->viewCancelled) {
                // Set before the call, so that a cancel from inside it does not reach the view
                // twice.
                m_active->viewCancelled = true;
                m_active->view->touchesCancelled(touches, &event);
            }
        }
    }
}

void Window::finishTouch()
{
    if (!m_active)
        return;
    // The state is emptied before the resets, so code they run sees no touch in progress.
    auto recognizers = std::move(m_active->recognizers);
    m_active.reset();
    for (const auto& r : recognizers)
        r->reset();
}

}
