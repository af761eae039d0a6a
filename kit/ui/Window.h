#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {

// The root of a view tree on screen. The key window is the one popups and notices go into. A
// window lays out its tree once after the run-loop task that marked a view (as the platform does
// before drawing). Main thread.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // The key window, if one is alive.
    static std::shared_ptr<Window> keyWindow();

    // Posts one layout pass of the tree to the main run loop, unless one is pending.
    void scheduleLayoutPass();

private:
    bool m_layoutPassPending = false;
};

}
