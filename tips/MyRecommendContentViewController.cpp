/*
 * Puts two lists of tips under one toolbar and shows one at a time. A tab change arrives through
 * the toolbar's delegate call, which picks the child controller by the selected button and hands
 * it to the child switcher together with the bottom area of the view. The callback given to the
 * switcher only asks for a layout pass; the child's frame is set in viewDidLayoutSubviews. The
 * rules button in the navigation bar takes a separate path and pushes a web screen.
 */
#include "tips/MyRecommendContentViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "tips/MyBuyRecommendViewController.h"
#include "tips/MyPostRecommendViewController.h"
#include "ui/WebViewController.h"

namespace {

constexpr kit::Rect RightButtonFrame { 0, 0, 60, 44 };
constexpr const char* MyRecommendContentTitleKey = "my_recommend";
constexpr const char* RulesKey = "recommend_rules";

}

MyRecommendContentViewController::MyRecommendContentViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

void MyRecommendContentViewController::loadView()
{
    setView(std::make_shared<MyRecommendContentView>());
    auto& toolbar = *contentView().toolbar();
    // The delegate goes in before the index is set, so a selection reported by setSelectedIndex
    // already finds this controller and brings in the first child.
    toolbar.setDelegate(std::static_pointer_cast<IndicatorToolbarDelegate>(sharedAs<MyRecommendContentViewController>()));
    // The posted tips show as the view loads.
    toolbar.setSelectedIndex(0);
}

MyRecommendContentView& MyRecommendContentViewController::contentView()
{
    // The cast is unchecked and holds because loadView installs a MyRecommendContentView; a change
    // of the view's class there must be matched here.
    return static_cast<MyRecommendContentView&>(*view());
}

void MyRecommendContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString(MyRecommendContentTitleKey));
    view()->setBackgroundColor(kit::Color::clearColor());
    m_rightButton = std::make_shared<NavigationBarButton>(RightButtonFrame);
    m_rightButton->setPostion(1);
    m_rightButton->setTitle(kit::localizedString(RulesKey), kit::ControlStateNormal);
    m_rightButton->addTarget(sharedAs<MyRecommendContentViewController>(), KIT_ACTION(&MyRecommendContentViewController::rightButtonClick), kit::ControlEventTouchUpInside);
    auto item = std::make_shared<kit::BarButtonItem>(m_rightButton);
    item->setEnabled(true);
    navigationItem().setRightBarButtonItem(item);
}

void MyRecommendContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // Before a first selection there is no child to size. The child sits inside the bottom view,
    // so it takes that view's bounds and not its frame.
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(contentView().bottomContentView()->bounds());
}

void MyRecommendContentViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& toolbar)
{
    auto selected = toolbar.selectedButton();
    // Tabs are told apart by button identity, not by index, so their order in the toolbar does not
    // matter here. A selection that is neither button leaves the current child in place.
    if (selected == contentView().myPostRecommendButton()) {
        if (!m_myPostRecommendViewController)
            m_myPostRecommendViewController = std::make_shared<MyPostRecommendViewController>();
        exchangeViewController(m_myPostRecommendViewController);
    } else if (selected == contentView().myBuyRecommendButton()) {
        if (!m_myBuyRecommendViewController)
            m_myBuyRecommendViewController = std::make_shared<MyBuyRecommendViewController>();
        exchangeViewController(m_myBuyRecommendViewController);
    }
}

void MyRecommendContentViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *contentView().bottomContentView());
}

void MyRecommendContentViewController::rightButtonClick(kit::Control*)
{
    auto* navigation = navigationController();
    auto browser = WebViewController::initWithURL(WebViewController::rulesPageURL());
    // Without a navigation controller, or without a browser for the address, the tap does nothing.
    if (!navigation || !browser)
        return;
    browser->setTitle(kit::localizedString(RulesKey));
    navigation->pushViewController(browser, true);
}
