/*
 * Keeps a segment bar in the navigation bar's title area while the screen is visible and shows one
 * child screen at a time below it. The bar is built once in viewDidLoad, then added and removed
 * with each appearance, while its position and the child's frame are both set in the layout pass.
 */
#include "ui/BaseSegmentContainerViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "ui/SegmentedContainer.h"

namespace {

constexpr double ButtonFontSize = 11;

}

BaseSegmentContainerViewController::BaseSegmentContainerViewController(double barWidth)
    : m_barWidth(barWidth)
    , m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

void BaseSegmentContainerViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    std::vector<std::string> titles;
    for (const char* key : segmentTitleKeys())
        titles.push_back(kit::localizedString(key));
    m_toolBar = SegmentedContainer::makeNavigationBar(titles, ButtonFontSize);
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(sharedAs<BaseSegmentContainerViewController>()));
}

void BaseSegmentContainerViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    SegmentedContainer::showInTitleArea(*navigation, { m_toolBar }, FadeDuration);
    // The bar gets its place in viewDidLayoutSubviews, so each time it is shown a new layout has
    // to be requested.
    view()->setNeedsLayout();
}

void BaseSegmentContainerViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    SegmentedContainer::removeFromTitleArea({ m_toolBar });
}

void BaseSegmentContainerViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(view()->bounds());
    // Dereferences the bar, so viewDidLoad must have run before the first layout.
    SegmentedContainer::layoutInTitleArea(*m_toolBar, m_barWidth);
}

void BaseSegmentContainerViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *view());
}
