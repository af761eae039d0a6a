#pragma once

#include <functional>
#include <memory>

namespace kit {
class View;
class ViewController;
}

// Shows one child screen of a container screen at a time. Showing another detaches the one shown
// (told it leaves, its view out of its superview, out of the parent's children) and attaches the new
// one (a child of the parent, its view the top subview of the area the container names). The
// container keeps the children it makes and owns the switcher as a member; the switcher holds the
// shown child weakly. On each change it runs the container's on-change once, when the new child is
// already the parent's child and the current one but its view is not yet in the area: there the
// container sizes the child's view, or marks its own view for layout. Main thread.
class ChildScreenSwitcher {
public:
    using Changed = std::function<void(kit::ViewController& shown)>;

    ChildScreenSwitcher(kit::ViewController& parent, Changed onChange);
    ChildScreenSwitcher(const ChildScreenSwitcher&) = delete;
    ChildScreenSwitcher& operator=(const ChildScreenSwitcher&) = delete;

    // Makes `child` the shown child, its view put into `area`; nothing when it is none or already
    // shown. Answers whether it changed.
    bool show(const std::shared_ptr<kit::ViewController>& child, kit::View& area);
    // The child shown now; none before the first show.
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_current.lock(); }

private:
    kit::ViewController& m_parent;
    Changed m_onChange;
    std::weak_ptr<kit::ViewController> m_current;
};
