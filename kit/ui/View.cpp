/*
 * Implements the view tree: a view shares ownership of its subviews and its layer, and points back
 * to its superview without owning it. Geometry and looks are stored in the layer, and animatable
 * differences are reported to the Animator. Size and tree changes set layout flags up through the
 * ancestors and ask the window for a pass; layoutIfNeeded then works the flags off from the top
 * down. Adding and removing keep the subview list and the layers in step, with notices before and
 * after the change. One first responder serves the whole process.
 */
#include "kit/ui/View.h"

#include "kit/ui/Animator.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace kit {

namespace {
// The first responder. Cleared when it resigns, leaves its window or dies, so it never dangles.
View* g_firstResponder = nullptr;
// While true, a resignFirstResponder override should not ask whether editing may end; TextView
// reads this through isEndingEditingByForce.
bool g_endingEditingByForce = false;
}

std::string demangledClassName(const std::type_info& type)
{
    int status = 0;
    // The result is allocated with malloc, so it is released with free. On failure it is null and
    // the mangled name is used instead.
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    std::free(raw);
    for (const std::string prefix : { "kit::", "(anonymous namespace)::" }) {
        // Removes every occurrence, so template arguments are shortened too:
        // "kit::Box<kit::Label>" gives "Box<Label>".
        for (size_t at; (at = name.find(prefix)) != std::string::npos;)
            name.erase(at, prefix.size());
    }
    return name;
}

View::View()
    : View(Rect {})
{
}

View::View(const Rect& frame)
    : m_layer(std::make_shared<Layer>())
{
    // The layer is shared and may outlive the view, so the destructor clears this plain pointer.
    m_layer->m_view = this;
    m_layer->m_frame = frame;
}

View::~View()
{
    // Subviews and recognizers may have other owners and live on, so their pointers to this view
    // are cleared.
    for (auto& sub : m_subviews)
        sub->m_superview = nullptr;
    for (auto& recognizer : m_gestureRecognizers)
        recognizer->m_view = nullptr;
    m_layer->m_view = nullptr;
    // Only cleared, not resigned: a virtual call from the destructor would no longer reach a
    // subclass's override.
    if (g_firstResponder == this)
        g_firstResponder = nullptr;
}

void View::setFrame(const Rect& frame)
{
    Rect oldFrame = this->frame();
    Rect oldBounds = bounds();
    m_layer->m_frame = frame;
    m_layer->markChanged();
    noteGeometryChange(oldFrame, oldBounds);
}

// Resizes around the center: a frame of {0, 0, 100, 50} given bounds of size 60 by 30 becomes {20,
// 10, 60, 30}. The bounds origin leaves the frame in place and shifts only what is inside.
void View::setBounds(const Rect& b)
{
    Rect oldFrame = frame();
    Rect oldBounds = bounds();
    Point c = oldFrame.center();
    m_layer->m_boundsOrigin = b.origin;
    m_layer->m_frame = { c.x - b.width() / 2, c.y - b.height() / 2, b.width(), b.height() };
    m_layer->markChanged();
    noteGeometryChange(oldFrame, oldBounds);
}

void View::setCenter(Point c)
{
    Rect f = frame();
    setFrame({ c.x - f.width() / 2, c.y - f.height() / 2, f.width(), f.height() });
}

void View::noteGeometryChange(const Rect& oldFrame, const Rect& oldBounds)
{
    Rect newFrame = frame();
    Rect newBounds = bounds();
    // Position means the center, so growing a view from a fixed top left corner reports both
    // position and bounds. A plain move reports position alone and needs no layout, while a new
    // bounds origin, as in scrolling, does request it.
    if (oldFrame.center() != newFrame.center())
        Animator::shared().noteChange(*this, "position", oldFrame.center(), newFrame.center());
    if (oldBounds != newBounds) {
        Animator::shared().noteChange(*this, "bounds", oldBounds, newBounds);
        setNeedsLayout();
    }
}

void View::setTransform(const AffineTransform& t)
{
    // The layer takes the new value at once, so the old one is saved for the Animator; an
    // unchanged value is not reported.
    AffineTransform old = m_layer->m_transform;
    m_layer->m_transform = t;
    m_layer->markChanged();
    if (old != t)
        Animator::shared().noteChange(*this, "transform", old, t);
}

void View::setHidden(bool hidden)
{
    m_layer->m_hidden = hidden;
    m_layer->markChanged();
}

void View::setAlpha(double alpha)
{
    double old = m_layer->m_opacity;
    m_layer->m_opacity = alpha;
    m_layer->markChanged();
    if (old != alpha)
        Animator::shared().noteChange(*this, "opacity", old, alpha);
}

void View::setBackgroundColor(std::optional<Color> color)
{
    auto old = m_layer->m_backgroundColor;
    m_layer->m_backgroundColor = color;
    m_layer->markChanged();
    // The Animator is given two colors, so having no background counts as clear.
    if (old != color)
        Animator::shared().noteChange(*this, "backgroundColor", old.value_or(Color::clearColor()), color.value_or(Color::clearColor()));
}

std::optional<Color> View::tintColor() const
{
    // The nearest tint wins, starting with the view's own, so a view without one takes its
    // ancestor's.
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_tintColor)
            return v->m_tintColor;
    }
    return std::nullopt;
}

// ---- the tree ----

Window* View::window() const
{
    const View* root = this;
    while (root->m_superview)
        root = root->m_superview;
    // A tree that is not in a window has a plain view as its root, and the cast gives null.
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

std::shared_ptr<View> View::detachSubview(const View* child)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == child; });
    if (it == m_subviews.end())
        return nullptr;
    // Taken out before the erase so that ownership passes to the caller; if the caller drops the
    // result and nobody else holds the view, it dies there.
    auto kept = std::move(*it);
    m_subviews.erase(it);
    kept->m_superview = nullptr;
    m_layer->detach(kept->m_layer.get());
    return kept;
}

void View::attachSubview(std::shared_ptr<View> view, size_t index)
{
    // An index past the end means on top.
    index = std::min(index, m_subviews.size());
    // The layer goes right below the layer of the subview that will follow it, or on top.
    if (index < m_subviews.size())
        m_layer->insertSublayerBelow(view->m_layer, m_subviews[index]->m_layer.get());
    else
        m_layer->addSublayer(view->m_layer);
    view->m_superview = this;
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
}

void View::insertSubview(std::shared_ptr<View> view, size_t index)
{
    // A view cannot go into itself or into its own descendant, which would make the tree a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    View* oldSuperview = view->m_superview;
    Window* oldWindow = view->window();
    Window* newWindow = window();
    // Moving a view within the same superview sends no superview notices, and window notices go
    // out only when the window really changes.
    if (oldSuperview != this)
        view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWillMoveToWindow(newWindow);
    if (oldSuperview) {
        if (oldSuperview != this)
            oldSuperview->willRemoveSubview(view.get());
        // The index is applied after this removal. Adding the first of three subviews again passes
        // index 3; two remain, attachSubview clamps it to 2, and the view ends on top.
        oldSuperview->detachSubview(view.get());
        if (oldSuperview != this)
            oldSuperview->setNeedsLayout();
    }
    // The shared pointer is moved away next, so a plain one is kept for the notices.
    View* added = view.get();
    attachSubview(std::move(view), index);
    if (oldWindow != newWindow)
        added->notifyDidMoveToWindow();
    if (oldSuperview != this) {
        added->didMoveToSuperview();
        didAddSubview(added);
    }
    setNeedsLayout();
    // Flags set before the move marked only the ancestors of that time, so the new ones are marked
    // now; otherwise a pass could miss this subtree.
    if (added->m_needsLayout || added->m_subtreeNeedsLayout)
        added->markAncestorsForLayout();
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubviewNextTo(std::shared_ptr<View> view, const View* sibling, bool above)
{
    if (!view)
        return;
    // Detached first so that the sibling's index is counted without the view: with A, B, C, moving
    // A above C finds C at 1 and inserts at 2, giving B, C, A. With the superview put back,
    // insertSubview sees a move within the same parent.
    if (view->m_superview == this)
        detachSubview(view.get())->m_superview = this; // reorder only: keep the tree notices quiet
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == sibling; });
    // If the sibling is not a subview here, the view goes on top for above and to the bottom for
    // below.
    size_t index = it == m_subviews.end() ? (above ? m_subviews.size() : 0) : static_cast<size_t>(it - m_subviews.begin()) + (above ? 1 : 0);
    insertSubview(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    insertSubviewNextTo(std::move(view), sibling, true);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    insertSubviewNextTo(std::move(view), sibling, false);
}

void View::removeFromSuperview()
{
    View* superview = m_superview;
    if (!superview)
        return;
    // Read before detaching, since afterwards window() no longer finds it.
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWillMoveToWindow(nullptr);
    superview->willRemoveSubview(this);
    auto self = superview->detachSubview(this); // keeps this view alive to the end of the call
    superview->setNeedsLayout();
    if (oldWindow)
        notifyDidMoveToWindow();
    didMoveToSuperview();
}

// Changes only the order, in the list and the layers alike; it sends no tree notices and requests
// no layout.
void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto kept = std::move(*it);
    m_subviews.erase(it);
    m_layer->detach(kept->m_layer.get());
    m_layer->addSublayer(kept->m_layer);
    m_subviews.push_back(std::move(kept));
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto kept = std::move(*it);
    m_subviews.erase(it);
    m_layer->detach(kept->m_layer.get());
    // Index 0 also puts it below sublayers that belong to no subview.
    m_layer->insertSublayer(kept->m_layer, 0);
    m_subviews.insert(m_subviews.begin(), std::move(kept));
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

// Searches depth first, starting with this view, so of several views with the same tag the first
// in that order is found.
View* View::viewWithTag(long tag)
{
    if (m_tag == tag)
        return this;
    for (auto& sub : m_subviews) {
        if (View* found = sub->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::willMoveToSuperview(View*) { }
void View::didMoveToSuperview() { }
void View::willMoveToWindow(Window*) { }
void View::didMoveToWindow() { }
void View::didAddSubview(View*) { }
void View::willRemoveSubview(View*) { }

void View::notifyWillMoveToWindow(Window* newWindow)
{
    if (m_viewController)
        m_viewController->viewWillMoveToWindow(newWindow);
    willMoveToWindow(newWindow);
    // A copy, because the notices may add or remove subviews during the walk; it also keeps them
    // alive until the walk ends.
    auto subviews = m_subviews;
    for (auto& sub : subviews)
        sub->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow()
{
    // Layout requested outside a window could not schedule a pass, so it is scheduled on arrival.
    if (m_needsLayout || m_subtreeNeedsLayout)
        scheduleLayout();
    // A view outside a window cannot keep the keyboard focus. Resigning by force lets the subclass
    // end its editing without being able to refuse through its delegate, and the check afterwards
    // clears the pointer even if an override kept it.
    if (g_firstResponder == this && !window()) {
        g_endingEditingByForce = true;
        resignFirstResponder();
        g_endingEditingByForce = false;
        if (g_firstResponder == this)
            g_firstResponder = nullptr;
    }
    didMoveToWindow();
    if (m_viewController)
        m_viewController->viewDidMoveToWindow();
    auto subviews = m_subviews;
    for (auto& sub : subviews)
        sub->notifyDidMoveToWindow();
}

// ---- first responder ----

bool View::canBecomeFirstResponder() const
{
    return false;
}

bool View::becomeFirstResponder()
{
    if (g_firstResponder == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The present first responder must give way first; if it refuses, nothing changes.
    if (g_firstResponder && !g_firstResponder->resignFirstResponder())
        return false;
    g_firstResponder = this;
    return true;
}

bool View::resignFirstResponder()
{
    // The base version does not refuse. An override that wants to refuse returns false before
    // calling it, as TextView does.
    if (g_firstResponder == this)
        g_firstResponder = nullptr;
    return true;
}

bool View::isFirstResponder() const
{
    return g_firstResponder == this;
}

View* View::currentFirstResponder()
{
    return g_firstResponder;
}

bool View::endEditing(bool force)
{
    View* responder = g_firstResponder;
    // With no first responder in this subtree there is nothing to end, which counts as success.
    if (!responder || !responder->isDescendantOfView(this))
        return true;
    // The earlier value is put back afterwards, so a call made from inside another ending does not
    // switch off the outer one's force.
    bool wasForcing = g_endingEditingByForce;
    g_endingEditingByForce = force;
    responder->resignFirstResponder();
    g_endingEditingByForce = wasForcing;
    // Judged by who holds the focus now, not by what the override returned.
    return g_firstResponder != responder;
}

bool View::isEndingEditingByForce()
{
    return g_endingEditingByForce;
}

// ---- layout ----

void View::layoutSubviews() { }

void View::markAncestorsForLayout()
{
    // An ancestor already flagged is taken to have flagged ancestors above it, so the walk stops
    // there and repeated requests stay cheap.
    for (View* v = m_superview; v && !v->m_subtreeNeedsLayout; v = v->m_superview)
        v->m_subtreeNeedsLayout = true;
    scheduleLayout();
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markAncestorsForLayout();
}

void View::scheduleLayout()
{
    if (Window* w = window())
        w->scheduleLayoutPass();
}

void View::layoutIfNeeded()
{
    if (!m_needsLayout && !m_subtreeNeedsLayout)
        return;
    auto self = weak_from_this().lock(); // a layout pass may drop the last other owner
    if (m_needsLayout) {
        // Cleared before the callbacks, so a setNeedsLayout made during layout is kept for another
        // pass.
        m_needsLayout = false;
        if (m_viewController)
            m_viewController->viewWillLayoutSubviews();
        layoutSubviews();
        if (m_viewController)
            m_viewController->viewDidLayoutSubviews();
    }
    // Cleared after layoutSubviews, which flags this view again when it resizes subviews, and
    // before the walk, so that requests made by the subviews' own layout are kept.
    m_subtreeNeedsLayout = false;
    auto subviews = m_subviews;
    for (auto& sub : subviews) {
        // Laying out one subview may remove a later one from this view; the copied list still
        // holds it, so it is skipped here.
        if (sub->m_superview == this)
            sub->layoutIfNeeded();
    }
}

Size View::sizeThatFits(Size) const
{
    // By default a view fits at its present size, so sizeToFit changes nothing until a subclass
    // overrides this.
    return frame().size;
}

void View::sizeToFit()
{
    Size s = sizeThatFits(bounds().size);
    Rect f = frame();
    setFrame({ f.origin, s });
}

// ---- coordinates ----

namespace {

// The offset from a view's own coordinates to the coordinates of its root (the window's).
Point offsetToRoot(const View* view)
{
    Point offset;
    // Stops before the root, whose own frame is not counted. A view at y 100 with a bounds origin
    // of 30 adds 70, so its point at y 50 lies at 120 in the superview. Transforms do not enter
    // the sum.
    for (const View* v = view; v && v->superview(); v = v->superview()) {
        Rect f = v->frame();
        Point b = v->bounds().origin;
        offset.x += f.origin.x - b.x;
        offset.y += f.origin.y - b.y;
    }
    return offset;
}

}

Point View::convertPointTo(Point p, const View* view) const
{
    // Goes by way of the root's coordinates, so both views must be in the same tree; a null view
    // stands for the root itself.
    Point mine = offsetToRoot(this);
    Point theirs = view ? offsetToRoot(view) : Point {};
    return { p.x + mine.x - theirs.x, p.y + mine.y - theirs.y };
}

Point View::convertPointFrom(Point p, const View* view) const
{
    Point mine = offsetToRoot(this);
    Point theirs = view ? offsetToRoot(view) : Point {};
    return { p.x + theirs.x - mine.x, p.y + theirs.y - mine.y };
}

Rect View::convertRectTo(const Rect& r, const View* view) const
{
    return { convertPointTo(r.origin, view), r.size };
}

Rect View::convertRectFrom(const Rect& r, const View* view) const
{
    return { convertPointFrom(r.origin, view), r.size };
}

// ---- touches ----

std::shared_ptr<View> View::hitTest(Point p, const Event* event)
{
    if (isHidden() || !m_userInteractionEnabled || alpha() < 0.01)
        return nullptr;
    // Subviews are not asked about a point outside this view, even where they stick out of it.
    if (!pointInside(p, event))
        return nullptr;
    auto subviews = m_subviews;
    // The last subview is on top, so searching backwards finds the frontmost hit.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const auto& sub = *it;
        Rect f = sub->frame();
        Point b = sub->bounds().origin;
        // The point is moved into the subview's coordinates: (50, 120) with a frame origin of (10,
        // 100) and a bounds origin of (0, 30) becomes (40, 50).
        if (auto hit = sub->hitTest({ p.x - f.origin.x + b.x, p.y - f.origin.y + b.y }, event))
            return hit;
    }
    return weak_from_this().lock(); // null for a view no shared pointer holds
}

bool View::pointInside(Point p, const Event*) const
{
    return bounds().containsPoint(p);
}

// A view that does not handle touches passes them up the tree, as the platform's responder chain
// does.
void View::touchesBegan(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const Event* event)
{
    if (m_superview)
        m_superview->touchesCancelled(touches, event);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time, so it leaves the old one first; the parameter
    // keeps it alive meanwhile.
    if (View* old = recognizer->m_view; old && old != this)
        old->removeGestureRecognizer(recognizer.get());
    // Adding a recognizer that is already here does nothing.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    recognizer->m_view = this;
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    (*it)->m_view = nullptr;
    // Comes after clearing the back pointer, because the erase may destroy the recognizer.
    m_gestureRecognizers.erase(it);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    return true;
}

// ---- animations ----

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion)
{
    Animator::shared().animate(duration, 0, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, std::function<void()> animations, std::function<void(bool)> completion)
{
    Animator::shared().animate(duration, delay, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, AnimationCurve curve, std::function<void()> animations, std::function<void(bool)> completion)
{
    Animator::shared().animate(duration, delay, std::move(animations), std::move(completion), curve);
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    Animator::shared().performWithoutAnimation(changes);
}

// ---- dumps ----

std::string View::className() const
{
    // typeid gives the dynamic type here, so a TextView seen through a View pointer still answers
    // "TextView".
    return demangledClassName(typeid(*this));
}

std::optional<std::string> View::displayedText() const
{
    // No text by default; views that show some override this, as TextView does.
    return std::nullopt;
}

std::vector<std::string> View::dumpAttributes() const
{
    return {};
}

}
