#include "ui/BaseSegmentContainerViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorfulButton.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double ButtonHeight = 24;
constexpr double ButtonFontSize = 11;
constexpr const char* SelectedTitleColor = "098E67";

std::shared_ptr<kit::Button> makeSegmentButton(const char* titleKey)
{
    auto button = std::make_shared<ColorfulButton>();
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ButtonFontSize));
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::colorWithHexRGB(SelectedTitleColor), kit::ControlStateSelected);
    button->setBackgroundColor(kit::Color::clearColor(), kit::ControlStateNormal);
    button->setBackgroundColor(kit::Color::whiteColor(), kit::ControlStateSelected);
    return button;
}

}

BaseSegmentContainerViewController::BaseSegmentContainerViewController(double barWidth)
    : m_barWidth(barWidth)
{
}

void BaseSegmentContainerViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    m_toolBar = std::make_shared<SelectToolBar>();
    m_toolBar->setSelectColor(kit::Color::whiteColor());
    m_toolBar->setLeftMargin(0);
    m_toolBar->setButtonHeight(ButtonHeight);
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (const char* key : segmentTitleKeys())
        buttons.push_back(makeSegmentButton(key));
    m_toolBar->setButtons(std::move(buttons));
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(sharedAs<BaseSegmentContainerViewController>()));
    m_toolBar->setAlpha(0);
}

void BaseSegmentContainerViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    navigation->setNavigationBarHidden(false, false);
    if (auto* titleArea = BaseNavigationController::topView(navigation->navigationBar()))
        titleArea->addSubview(m_toolBar);
    view()->setNeedsLayout();
    kit::View::animate(FadeDuration, [bar = m_toolBar] { bar->setAlpha(1); });
}

void BaseSegmentContainerViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    m_toolBar->setAlpha(0);
    m_toolBar->removeFromSuperview();
}

void BaseSegmentContainerViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_currentViewController.lock())
        current->view()->setFrame(view()->bounds());
    if (auto* titleArea = m_toolBar->superview()) {
        const auto area = titleArea->bounds();
        m_toolBar->setFrame({ 0, 0, area.width(), area.height() });
        m_toolBar->setLeftMargin((area.width() - m_barWidth) / 2);
        m_toolBar->setNeedsLayout();
    }
}

void BaseSegmentContainerViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    auto current = m_currentViewController.lock();
    if (!child || current == child)
        return;
    if (current) {
        current->removeFromParentViewController();
        current->view()->removeFromSuperview();
    }
    addChildViewController(child);
    view()->addSubview(child->view());
    child->didMoveToParentViewController(this);
    m_currentViewController = child;
    view()->setNeedsLayout();
}
