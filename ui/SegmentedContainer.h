#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit {
class NavigationController;
class View;
}
class SelectToolBar;

// What the container screens with their segment bar in the navigation bar share (the discovery tab,
// the messages page, the live scores tab, the live filter screen; BaseSegmentContainerViewController
// for those whose title area holds the bar alone): the bar and its place in the navigation bar's
// title area (ChildScreenSwitcher shows their one child screen at a time). Main thread.
class SegmentedContainer {
public:
    static constexpr double ButtonHeight = 24;

    // A bar of one white-bordered segment per title (font `fontSize`): the chosen one a white block
    // with "098E67" text, the others white text on the navigation bar's colour; no left margin,
    // 24-pt buttons, alpha 0 until the screen fades it in.
    static std::shared_ptr<SelectToolBar> makeNavigationBar(const std::vector<std::string>& titles, double fontSize);
    // Spreads the bar over its superview (the title area) with its segmented block `blockWidth`
    // wide and centred; nothing while the bar is in no view.
    static void layoutInTitleArea(SelectToolBar&, double blockWidth);
    // Whether showing the views also shows a hidden navigation bar, or leaves it as it is.
    enum class BarVisibility { Show,
        AsItIs };

    // Shows the navigation bar (unless `bar` is AsItIs) and puts `views` (the bar first, then what
    // lies above it) into its title area, each marked for layout, fading them in over
    // `fadeDuration`.
    static void showInTitleArea(kit::NavigationController&, const std::vector<std::shared_ptr<kit::View>>& views, double fadeDuration, BarVisibility bar = BarVisibility::Show);
    // Takes `views` out of the title area at once, transparent again.
    static void removeFromTitleArea(const std::vector<std::shared_ptr<kit::View>>& views);
};
