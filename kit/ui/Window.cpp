#include "kit/ui/Window.h"

#include "kit/base/RunLoop.h"

namespace kit {

namespace {
std::weak_ptr<Window> g_keyWindow;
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

void Window::makeKeyWindow()
{
    g_keyWindow = std::static_pointer_cast<Window>(shared_from_this());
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

void Window::scheduleLayoutPass()
{
    if (m_layoutPassPending)
        return;
    m_layoutPassPending = true;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) {
        m_layoutPassPending = false;
        return;
    }
    RunLoop::main().post([weak] {
        auto view = weak.lock();
        if (!view)
            return;
        static_cast<Window*>(view.get())->m_layoutPassPending = false;
        view->layoutIfNeeded();
    });
}

}
