/*
 * Runs a screen's life from the movement of its view: the view is built on first use, and entering
 * or leaving a window drives a four-state machine that issues the appearance callbacks. Presenting
 * and dismissing hand a ScreenTransition three steps: change the tree, take old views away, and
 * finish. Departing screens are told before the tree changes, and the later removal of their views
 * completes the change. Parent and presenter links are raw pointers, so the code that drops the
 * owning pointer also clears the link.
 */
#include "kit/ui/ViewController.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScreenTransition.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit {

ViewController::ViewController() = default;

// The view, the children and the presented screen may have other owners and outlive this object,
// so their raw pointers to it are cleared. The view's pointer is left alone if another controller
// has since claimed the view through setView.
ViewController::~ViewController()
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    for (auto& child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        // An override of loadView must hand its view to setView and not call view(), because
        // m_view is still null here and view() would call loadView again. By the time viewDidLoad
        // runs m_view is set, so view() can be used there.
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::mainScreen().bounds()));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::loadView()
{
    auto view = std::make_shared<View>(Screen::mainScreen().bounds());
    view->setBackgroundColor(std::nullopt);
    setView(std::move(view));
}

void ViewController::viewDidLoad() { }
void ViewController::viewWillAppear(bool) { }
void ViewController::viewDidAppear(bool) { }
void ViewController::viewWillDisappear(bool) { }
void ViewController::viewDidDisappear(bool) { }
void ViewController::viewWillLayoutSubviews() { }
void ViewController::viewDidLayoutSubviews() { }
void ViewController::didReceiveMemoryWarning() { }
void ViewController::willMoveToParentViewController(ViewController*) { }
void ViewController::didMoveToParentViewController(ViewController*) { }

void ViewController::setTitle(std::optional<std::string> title)
{
    m_title = title;
    m_navigationItem.setTitle(std::move(title));
}

// ---- containment ----

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this)
        return;
    if (child->m_parent == this)
        return;
    if (child->m_parent)
        child->removeFromParentViewController();
    // The old parent has already let go and m_parent is still null during this callback;
    // parentViewController() gives the new parent only after it returns.
    child->willMoveToParentViewController(this);
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parent;
    if (!parent)
        return;
    auto it = std::find_if(parent->m_children.begin(), parent->m_children.end(), [&](const auto& c) { return c.get() == this; });
    std::shared_ptr<ViewController> self;
    if (it != parent->m_children.end()) {
        self = std::move(*it); // keeps this screen alive to the end of the call
        parent->m_children.erase(it);
    }
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* vc = m_parent; vc; vc = vc->m_parent) {
        if (auto* nav = dynamic_cast<NavigationController*>(vc))
            return nav;
    }
    return nullptr;
}

ViewController* ViewController::topmostParent()
{
    ViewController* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

// ---- appearance ----

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // The state is set before the callback, so a nested call in the same direction returns at
    // once. Reversing midway is allowed: Appearing followed by a call with false becomes
    // Disappearing, and viewWillDisappear then runs without any viewDidAppear.
    if (isAppearing) {
        if (m_appearanceState == AppearanceState::Appearing || m_appearanceState == AppearanceState::Appeared)
            return;
        m_appearanceState = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearanceState == AppearanceState::Disappearing || m_appearanceState == AppearanceState::Disappeared)
            return;
        m_appearanceState = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (m_appearanceState == AppearanceState::Appearing) {
        m_appearanceState = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearanceState == AppearanceState::Disappearing) {
        m_appearanceState = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    }
}

void ViewController::viewWillMoveToWindow(Window* window)
{
    auto* transition = ScreenTransition::collecting();
    // Outside a transition the change counts as not animated. If beginDisappearingInTree has
    // already begun the disappearance, this call returns early and the animated flag given there
    // is kept for viewDidDisappear.
    beginAppearanceTransition(window != nullptr, transition ? transition->animated() : false);
}

void ViewController::viewDidMoveToWindow()
{
    auto* transition = ScreenTransition::collecting();
    auto self = weak_from_this();
    // Only an appearance waits for the transition; a disappearance ends here, as the view has
    // already left. The transition is given a weak pointer, so a screen that no shared pointer
    // owns cannot wait and ends its appearance at once.
    if (transition && m_appearanceState == AppearanceState::Appearing && !self.expired())
        transition->defer(std::move(self));
    else
        endAppearanceTransition();
}

void ViewController::beginDisappearingInTree(View* root, bool animated)
{
    if (!root)
        return;
    if (ViewController* vc = root->viewController())
        vc->beginAppearanceTransition(false, animated);
    // Iterates over a copy, since viewWillDisappear may add or remove subviews; the copied
    // pointers also keep each one alive until it is visited.
    auto subviews = root->subviews();
    for (const auto& sub : subviews)
        beginDisappearingInTree(sub.get(), animated);
}

// ---- presentation ----

ViewController* ViewController::presentingViewController() const
{
    for (const ViewController* vc = this; vc; vc = vc->m_parent) {
        if (vc->m_presenting)
            return vc->m_presenting;
    }
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> presented, bool animated, std::function<void()> completion)
{
    ViewController* presenter = topmostParent();
    if (!presented || presenter->m_presented || presented->m_presenting || presented->m_parent)
        return;
    // Tests m_view and not view(), so that a refused presentation does not load the presenter's
    // view.
    if (!presenter->m_view || !presenter->m_view->window())
        return;
    if (presenter->m_presentation)
        presenter->m_presentation->finishNow();
    Window* window = presenter->m_view->window();
    presenter->m_presented = presented;
    presented->m_presenting = presenter;
    std::shared_ptr<View> presenterView = presenter->m_view;
    presenter->m_presentation = ScreenTransition::run(
        animated,
        [&] {
            beginDisappearingInTree(presenterView.get(), animated);
            auto& view = presented->view();
            view->setFrame(window->bounds());
            window->addSubview(view);
        },
        [presenterView] {
            presenterView->removeFromSuperview();
        },
        std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // What the topmost parent presents goes first, and only then the topmost parent itself. If A
    // presents B and B presents C, a call on B closes C, a second call on B closes B, and a call
    // on A closes both together.
    ViewController* top = topmostParent();
    if (top->m_presented) {
        top->dismissPresented(animated, std::move(completion));
        return;
    }
    if (top->m_presenting)
        top->m_presenting->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    if (!m_presented)
        return;
    if (m_presentation)
        m_presentation->finishNow();
    // The chain of screens presented from here; only the last one is on screen.
    std::vector<std::shared_ptr<ViewController>> chain;
    // With A presenting B and B presenting C, a dismissal from A collects {B, C}, and C's view is
    // the visible one. The shared pointers keep both screens alive while the links between them
    // are cut.
    for (auto vc = m_presented; vc; vc = vc->m_presented) {
        if (vc->m_presentation)
            vc->m_presentation->finishNow();
        chain.push_back(vc);
    }
    std::shared_ptr<View> visible = chain.back()->m_view;
    Window* window = visible ? visible->window() : nullptr;
    // Screens are shared objects; keep this one until the dismissal has ended.
    auto self = weak_from_this().lock();
    m_presentation = ScreenTransition::run(
        animated,
        [&] {
            if (visible)
                beginDisappearingInTree(visible.get(), animated);
            // Presenting took this view out of the window, so it goes back beneath the visible
            // one, to be uncovered when that leaves. The frame is set again in case the window's
            // bounds have changed meanwhile.
            if (window && m_view) {
                if (m_view->superview() != window)
                    window->insertSubviewBelow(m_view, visible.get());
                m_view->setFrame(window->bounds());
            }
        },
        [chain] {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (auto* view = (*it)->viewIfLoaded(); view && view->superview())
                    view->removeFromSuperview();
            }
        },
        [this, self, chain, completion = std::move(completion)] {
            // The links are cut before the completion runs, so the completion may present another
            // screen from here.
            for (const auto& vc : chain) {
                vc->m_presenting = nullptr;
                vc->m_presented.reset();
            }
            m_presented.reset();
            if (completion)
                completion();
        });
}

}
