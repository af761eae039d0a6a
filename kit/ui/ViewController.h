#pragma once

#include "kit/ui/NavigationItem.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class NavigationController;
class ScreenTransition;
class Window;

enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1 << 0,
    RectEdgeLeft = 1 << 1,
    RectEdgeBottom = 1 << 2,
    RectEdgeRight = 1 << 3,
    RectEdgeAll = 0xF,
};

// A screen: it owns its view (made on first use by loadView, then viewDidLoad), its child screens
// and the screen it presents; its parent and its presenter are non-owning back pointers cleared
// when they let go.
//
// Appearance: a screen appears when its view enters a window and disappears when it leaves one,
// so adding a child's view to a shown container (containment), setting a window's root, pushing,
// popping, presenting and dismissing all give will- and did-callbacks, parent before child, to
// every screen whose view moves. Pushes, pops, presents and dismissals run as ScreenTransitions:
// the did-callbacks come when the transition ends (0.35 s later when animated). Callbacks never
// repeat: a screen that has appeared does not appear again until it has disappeared. Main thread.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    enum class AppearanceState {
        Disappeared,
        Appearing,
        Appeared,
        Disappearing,
    };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded on first use.
    const std::shared_ptr<View>& view();
    View* viewIfLoaded() const { return m_view.get(); }
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View>);

    // Makes the view; the default is a plain view as large as the main screen.
    virtual void loadView();
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Around every layoutSubviews of the view.
    virtual void viewWillLayoutSubviews();
    virtual void viewDidLayoutSubviews();
    virtual void didReceiveMemoryWarning();

    const std::optional<std::string>& title() const { return m_title; }
    // Also the navigation item's title.
    virtual void setTitle(std::optional<std::string>);
    NavigationItem& navigationItem() { return m_navigationItem; }
    unsigned edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(unsigned e) { m_edgesForExtendedLayout = e; }

    // Containment.
    ViewController* parentViewController() const { return m_parent; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    // Tells the child willMoveToParentViewController(this) and adds it; the caller puts the
    // child's view where it belongs and then calls didMoveToParentViewController(this).
    void addChildViewController(std::shared_ptr<ViewController>);
    // Leaves the parent and tells didMoveToParentViewController(null); the caller takes the view
    // away itself.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);
    // The nearest navigation controller above (not this screen itself).
    NavigationController* navigationController() const;

    // Modal presentation over the whole window. The presenter is the topmost parent of this
    // screen; it must be in a window and present nothing yet, else nothing happens. The presented
    // view covers the window; the presenter's view leaves the window when the transition ends.
    void presentViewController(std::shared_ptr<ViewController>, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen (or its topmost parent) presents, or else the presented screen
    // that this screen is (or is inside), with everything presented above it. Nothing happens,
    // and the completion does not run, when there is nothing to dismiss.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const;

    AppearanceState appearanceState() const { return m_appearanceState; }
    // The appearance callbacks, for containers that move views themselves: will-appear or
    // will-disappear now, the matching did- callback at endAppearanceTransition. A call that
    // would repeat the current direction does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // The screen whose view fills its window: the topmost parent.
    ViewController* topmostParent();

protected:
    // Begins the disappearance of every screen whose view lies in the tree (parents first).
    static void beginDisappearingInTree(View*, bool animated);

private:
    friend class View;
    friend class Window;
    void viewWillMoveToWindow(Window*);
    void viewDidMoveToWindow();
    void dismissPresented(bool animated, std::function<void()> completion);

    std::shared_ptr<View> m_view;
    std::optional<std::string> m_title;
    NavigationItem m_navigationItem;
    unsigned m_edgesForExtendedLayout = RectEdgeAll;
    ViewController* m_parent = nullptr;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    std::shared_ptr<ScreenTransition> m_presentation;
    AppearanceState m_appearanceState = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;
};

}
