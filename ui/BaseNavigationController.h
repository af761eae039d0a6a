#pragma once

#include "kit/ui/NavigationController.h"

#include <memory>

namespace kit {
class NavigationBar;
}

// The app's navigation controller: an opaque bar with a white tint, bold 17-point titles in the
// bar title colour and the bar colour 087F5C, without the hairline under it. Across the middle of
// the bar it keeps one plain view (tag TopViewTag) into which screens put their own title controls.
class BaseNavigationController : public kit::NavigationController {
public:
    static constexpr long TopViewTag = 10000;

    using kit::NavigationController::NavigationController;

    // Gives any bar the app's style (the bar colour backgroundGrayColor) and the empty top view.
    static void setupNavigationBar(kit::NavigationBar&);
    // The bar's plain top view; null for a bar that has none.
    static kit::View* topView(kit::NavigationBar&);

    // This controller's top view (tag TopViewTag), made with the bar's style if it is not there
    // yet. Screens put their title controls (a toolbar across the bar) into it through this
    // accessor; the bar owns the view and the controller owns the bar, so it lives as long as the
    // controller.
    kit::View& topView();

    // The bar's style, then the bar colour 087F5C (once: screens that recolour the bar while they
    // show put it back as they leave).
    void viewDidLoad() override;
    // Hides the hairline and places the top view at (48, 0, screen width − 96, 44), at every
    // layout pass.
    void viewDidLayoutSubviews() override;
};
