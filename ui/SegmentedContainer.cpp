/*
 * Makes a segmented bar for a navigation bar's title area, puts it there and takes it out again.
 * The bar starts at alpha 0, so it stays unseen until showInTitleArea fades it in, and
 * removeFromTitleArea returns the alpha to 0 so that a later showing can fade again. No state is
 * kept here: the caller holds the views and passes them to each call.
 */
#include "ui/SegmentedContainer.h"

#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "ui/BaseNavigationController.h"
#include "ui/SelectToolBar.h"

namespace {

constexpr const char* SelectedTitleColor = "098E67";

}

std::shared_ptr<SelectToolBar> SegmentedContainer::makeNavigationBar(const std::vector<std::string>& titles, double fontSize)
{
    auto bar = std::make_shared<SelectToolBar>();
    // Must precede setButtonTitles, which gives this colour to the buttons and separators it
    // makes.
    bar->setSelectColor(kit::Color::whiteColor());
    bar->setLeftMargin(0);
    bar->setButtonHeight(ButtonHeight);
    bar->setButtonTitles(titles, fontSize, kit::Color::colorWithHexRGB(SelectedTitleColor));
    bar->setAlpha(0);
    return bar;
}

void SegmentedContainer::layoutInTitleArea(SelectToolBar& bar, double blockWidth)
{
    auto* titleArea = bar.superview();
    if (!titleArea)
        return;
    const auto area = titleArea->bounds();
    bar.setFrame({ 0, 0, area.width(), area.height() });
    // In a 300-point area a 200-point block gets a margin of 50, which the bar takes off both
    // sides.
    bar.setLeftMargin((area.width() - blockWidth) / 2);
    bar.setNeedsLayout();
}

void SegmentedContainer::showInTitleArea(kit::NavigationController& navigation, const std::vector<std::shared_ptr<kit::View>>& views, double fadeDuration, BarVisibility bar)
{
    if (bar == BarVisibility::Show)
        navigation.setNavigationBarHidden(false, false);
    if (auto* titleArea = BaseNavigationController::topView(navigation.navigationBar())) {
        for (const auto& view : views)
            titleArea->addSubview(view);
    }
    for (const auto& view : views)
        view->setNeedsLayout();
    kit::View::animate(fadeDuration, [views] {
        for (const auto& view : views)
            view->setAlpha(1);
    });
}

void SegmentedContainer::removeFromTitleArea(const std::vector<std::shared_ptr<kit::View>>& views)
{
    for (const auto& view : views) {
        view->setAlpha(0);
        view->removeFromSuperview();
    }
}
