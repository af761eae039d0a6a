/*
 * Swaps a container's child screens in a fixed order: the old child leaves completely before the
 * new one is added, announced and put on screen.
 */
#include "ui/ChildScreenSwitcher.h"

#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

ChildScreenSwitcher::ChildScreenSwitcher(kit::ViewController& parent, Changed onChange)
    : m_parent(parent)
    , m_onChange(std::move(onChange))
{
}

bool ChildScreenSwitcher::show(const std::shared_ptr<kit::ViewController>& child, kit::View& area)
{
    auto shown = m_current.lock();
    if (!child || shown == child)
        return false;
    if (shown) {
        shown->willMoveToParentViewController(nullptr);
        // Asking for the view only if loaded avoids building one just to remove it.
        if (auto* view = shown->viewIfLoaded())
            view->removeFromSuperview();
        shown->removeFromParentViewController();
    }
    m_parent.addChildViewController(child);
    // Set before the callback, so currentViewController already answers the new child there.
    m_current = child;
    if (m_onChange)
        m_onChange(*child);
    area.addSubview(child->view());
    child->didMoveToParentViewController(&m_parent);
    return true;
}
