/*
 * Styles a navigation bar and keeps one tagged plain view in it for the screens' title controls.
 * The static functions work on any bar and find the view by searching, so no pointer to it is
 * stored; the view gets its frame in the layout pass.
 */
#include "ui/BaseNavigationController.h"

#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <string_view>

kit::View* BaseNavigationController::topView(kit::NavigationBar& bar)
{
    for (const auto& subview : bar.subviews()) {
        const kit::View& view = *subview;
        // The exact type is required as well as the tag, so a subview of a derived class with the
        // same tag is passed over.
        if (view.tag() == TopViewTag && typeid(view) == typeid(kit::View))
            return subview.get();
    }
    return nullptr;
}

void BaseNavigationController::setupNavigationBar(kit::NavigationBar& bar)
{
    bar.setTitleTextAttributes({ FontAdditional::defaultBoldFontWithSize(17), ColorAdditional::navigationBarTitleColor() });
    bar.setTranslucent(false);
    bar.setTintColor(kit::Color::whiteColor());
    bar.setBarTintColor(ColorAdditional::backgroundGrayColor());
    // Styling a bar again adds no second view.
    if (!topView(bar)) {
        auto top = std::make_shared<kit::View>();
        top->setTag(TopViewTag);
        top->setBackgroundColor(kit::Color::clearColor());
        bar.addSubview(top);
    }
}

kit::View& BaseNavigationController::topView()
{
    kit::View* top = topView(navigationBar());
    if (!top) {
        setupNavigationBar(navigationBar());
        top = topView(navigationBar());
    }
    return *top;
}

void BaseNavigationController::viewDidLoad()
{
    kit::NavigationController::viewDidLoad();
    setupNavigationBar(navigationBar());
    // Once: a screen that gives the bar its own colour while it shows (the profile pages) keeps it
    // through the layout passes that come with a push or a pop.
    navigationBar().setBarTintColor(kit::Color::colorWithHexRGB("087F5C"));
}

void BaseNavigationController::viewDidLayoutSubviews()
{
    kit::NavigationController::viewDidLayoutSubviews();
    auto& bar = navigationBar();
    for (const auto& subview : bar.subviews()) {
        std::string name = subview->className();
        // Matches by the end of the class name; the emptiness test protects front().
        if (std::string_view(name).ends_with("Background") && !subview->subviews().empty())
            subview->subviews().front()->setHidden(true);
    }
    // Leaves 48 points free on both sides: a 320-point screen gives a width of 224.
    if (kit::View* top = topView(bar))
        top->setFrame({ 48, 0, kit::Screen::mainScreen().bounds().width() - 96, kit::NavigationBar::Height });
}
