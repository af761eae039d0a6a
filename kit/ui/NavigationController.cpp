/*
 * Keeps a stack of child screens, the bar's items and the view on show in step. Push, pop and
 * replacement follow one order: end the running transition, change the stack, update the bar, then
 * call transition, which exchanges the views, releases the screens that left and tells the
 * delegate. The stack and the bar are therefore already up to date when appearance and delegate
 * calls run. While no view is loaded only the bookkeeping is done, and loadView later puts in
 * whatever screen is then on top.
 */
#include "kit/ui/NavigationController.h"

#include "kit/ui/Application.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScreenTransition.h"

#include <algorithm>

namespace kit {

namespace {

// The view of a navigation controller: it lays out the bar and the top screen's view.
class NavigationControllerView : public View {
public:
    using View::View;
    void layoutSubviews() override
    {
        // The cast gives null when the view has no controller or one of another kind; then nothing
        // is placed.
        if (auto* nav = dynamic_cast<NavigationController*>(viewController()))
            nav->layoutBarAndContent();
    }
};

}

NavigationController::NavigationController()
    : m_bar(std::make_shared<NavigationBar>())
{
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController()
{
    if (root) {
        addChildViewController(root);
        m_stack.push_back(root);
        m_bar->pushNavigationItem(&root->navigationItem(), false);
        // No transition runs for the root, so the end of its move is reported here directly.
        root->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController()
{
    // The transition's last step uses this controller, so it has to run while the members still
    // exist.
    if (m_transition)
        m_transition->finishNow();
}

void NavigationController::loadView()
{
    auto view = std::make_shared<NavigationControllerView>(Screen::mainScreen().bounds());
    setView(view);
    view->addSubview(m_bar);
    if (!m_stack.empty()) {
        auto& top = m_stack.back()->view();
        // A first frame only: layoutBarAndContent sets it again after moving the bar below the
        // status bar.
        top->setFrame(contentFrame(*m_stack.back()));
        view->insertSubviewBelow(top, m_bar.get());
    }
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    if (ViewController* presented = presentedViewController())
        return presented;
    return top;
}

Rect NavigationController::contentFrame(const ViewController& vc) const
{
    Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen().bounds();
    if (m_bar->isHidden())
        return b;
    if (m_bar->isTranslucent() && (vc.edgesForExtendedLayout() & RectEdgeTop))
        return b;
    // Relies on the bar being placed already. With the bar at y 20 and 44 high, top is 64, so a
    // view 480 high leaves the screen 416.
    double top = m_bar->frame().maxY();
    return { b.x(), b.y() + top, b.width(), b.height() - top };
}

void NavigationController::layoutBarAndContent()
{
    View* view = viewIfLoaded();
    if (!view)
        return;
    Rect b = view->bounds();
    double statusBar = Application::sharedApplication().isStatusBarHidden() ? 0 : 20;
    // Set before the loop, because contentFrame reads the bar's bottom edge.
    m_bar->setFrame({ 0, statusBar, b.width(), NavigationBar::Height });
    // Covers the views now in the container: the top one and, until a push has ended, the one
    // below it. Using viewIfLoaded keeps a layout from loading the views of covered screens.
    for (const auto& vc : m_stack) {
        View* v = vc->viewIfLoaded();
        if (v && v->superview() == view)
            v->setFrame(contentFrame(*vc));
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_bar->setHidden(hidden);
    // The content's frame depends on whether the bar is hidden, so it is laid out again before the
    // call returns.
    if (View* view = viewIfLoaded()) {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
}

void NavigationController::syncBarItems()
{
    std::vector<NavigationItem*> items;
    for (const auto& vc : m_stack)
        items.push_back(&vc->navigationItem());
    m_bar->setItems(std::move(items), false);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& next, std::vector<std::shared_ptr<ViewController>> leaving, bool animated)
{
    auto detachLeaving = [this, leaving] {
        for (const auto& vc : leaving) {
            // Code run by the will-disappear step may already have taken the screen out or given
            // it another parent; then it is left alone.
            if (vc->parentViewController() == this) {
                vc->willMoveToParentViewController(nullptr);
                vc->removeFromParentViewController();
            }
        }
    };
    View* container = viewIfLoaded();
    if (!container) {
        detachLeaving();
        return;
    }
    if (auto d = delegate(); d && next)
        d->willShowViewController(*this, *next, animated);
    // The last step tells the delegate that was set when the transition began, if it still lives,
    // even when another has been set since.
    std::weak_ptr<NavigationControllerDelegate> weakDelegate = m_delegate;
    // Held by the last step to keep the controller alive until then; null if no shared_ptr owns
    // the controller.
    auto self = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
    m_transition = ScreenTransition::run(
        animated,
        [&] {
            // Comes before detachLeaving so that a leaving screen can still reach this controller
            // in its will-disappear. When setViewControllers keeps the same top screen, from
            // equals next and its view neither disappears nor is removed. This step captures
            // locals by reference, so it must run before run returns.
            if (from && from != next && from->viewIfLoaded())
                beginDisappearingInTree(from->viewIfLoaded(), animated);
            detachLeaving();
            if (next) {
                auto& view = next->view();
                view->setFrame(contentFrame(*next));
                if (view->superview() != container)
                    container->insertSubviewBelow(view, m_bar.get());
            }
        },
        [from, next] {
            if (from && from != next) {
                if (View* v = from->viewIfLoaded(); v && v->superview())
                    v->removeFromSuperview();
            }
        },
        [this, self, next, leaving, animated, weakDelegate] {
            // A screen that was taken out again before the transition ended no longer has this
            // parent and is not told.
            if (next && next->parentViewController() == this && std::find(leaving.begin(), leaving.end(), next) == leaving.end())
                next->didMoveToParentViewController(this);
            if (auto d = weakDelegate.lock(); d && next)
                d->didShowViewController(*this, *next, animated);
        });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated)
{
    if (!vc || vc->parentViewController() || vc->presentingViewController() || vc.get() == this)
        return;
    // Ended before the top is read: its last step calls the delegate, which may itself change the
    // stack.
    if (m_transition)
        m_transition->finishNow();
    std::shared_ptr<ViewController> from = m_stack.empty() ? nullptr : m_stack.back();
    addChildViewController(vc);
    m_stack.push_back(vc);
    m_bar->pushNavigationItem(&vc->navigationItem(), animated);
    transition(from, vc, {}, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    // The target is below the top, so at least one screen is popped and front is valid; the list
    // comes top first, so front is the old top.
    return popToViewController(m_stack[m_stack.size() - 2].get(), animated).front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target, bool animated)
{
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [&](const auto& vc) { return vc.get() == target; });
    // Also returns for a target that is already on top, as there is nothing above it to pop.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    if (m_transition)
        m_transition->finishNow();
    std::shared_ptr<ViewController> from = m_stack.back();
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    syncBarItems();
    transition(from, m_stack.back(), popped, animated);
    // Turned round only after the transition got its copy: popping {A, B, C} to A collects {B, C}
    // and returns {C, B}.
    std::reverse(popped.begin(), popped.end());
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.empty())
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    if (m_transition)
        m_transition->finishNow();
    std::erase_if(controllers, [](const auto& vc) { return !vc; });
    std::shared_ptr<ViewController> from = m_stack.empty() ? nullptr : m_stack.back();
    std::vector<std::shared_ptr<ViewController>> leaving;
    // Going from {A, B, C} to {A, D, C}, B leaves, D becomes a child, and C stays on top, so no
    // view is exchanged.
    for (const auto& vc : m_stack) {
        if (std::find(controllers.begin(), controllers.end(), vc) == controllers.end())
            leaving.push_back(vc);
    }
    for (const auto& vc : controllers) {
        if (vc->parentViewController() != this)
            addChildViewController(vc);
    }
    m_stack = std::move(controllers);
    syncBarItems();
    // An empty list gives a null next: the old top's view goes, nothing replaces it and the
    // delegate is not called.
    transition(from, m_stack.empty() ? nullptr : m_stack.back(), std::move(leaving), animated);
}

}
