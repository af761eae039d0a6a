#pragma once

#include "kit/ui/NavigationBar.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <vector>

namespace kit {

class NavigationController;
class ScreenTransition;

// Optional answers of a navigation controller's delegate.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) { }
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) { }
};

// A stack of screens under a navigation bar. The screens of the stack are its children; the top
// one's view fills the area under the bar (from the top of the screen when the bar is hidden, or
// when the bar is translucent and the screen extends its top edge under bars). A push or pop is a
// ScreenTransition (0.35 s when animated); a new one first ends the one still running. A popped
// screen leaves the stack at once and its parent right after its viewWillDisappear, so a second
// pop asked by the same screen finds no navigation controller and does nothing.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>>, bool animated);
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;

    // Pushes a screen that is in no stack yet (else nothing happens).
    void pushViewController(std::shared_ptr<ViewController>, bool animated);
    // Pops the top screen unless it is the root; returns it (null when nothing was popped).
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops down to a screen of the stack; nothing happens for a screen not in it.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController*, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    NavigationBar& navigationBar() const { return *m_bar; }
    bool isNavigationBarHidden() const { return m_bar->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { m_delegate = std::move(d); }

    void loadView() override;
    // Places the bar and the screens' views (the controller's view runs it at every layout).
    void layoutBarAndContent();

private:
    Rect contentFrame(const ViewController&) const;
    // Shows `next` in place of `from` (which may be null) as one transition; `leaving` are the
    // screens that left the stack and lose their parent once their will-disappear has run.
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& next, std::vector<std::shared_ptr<ViewController>> leaving, bool animated);
    void syncBarItems();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<ScreenTransition> m_transition;
    std::weak_ptr<NavigationControllerDelegate> m_delegate;
};

}
