#pragma once

#include "kit/ui/Button.h"

#include <memory>

namespace kit {
class NavigationController;
}

// The floating add-post button of the news tab and of one's own posts page ("add_news_normal",
// "add_news_click" while pressed), sized to its picture, and the one path its tap takes: the login
// gate, the bound-mobile gate, then the post editor. Main thread.
class AddNewsButton {
public:
    static std::shared_ptr<kit::Button> make();
    // Places the button at its picture's size, `margin` in from the lower right of `bounds`.
    static void place(kit::Button&, const kit::Rect& bounds);
    // The tap: the gates, then the editor pushed on `navigation`.
    static void openEditor(kit::NavigationController* navigation);
};
