#include "community/DiscoveryViewController.h"

#include "community/NewsContentViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorfulButton.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/TipsOpener.h"

namespace {

constexpr double ButtonHeight = 24;
constexpr double ButtonFontSize = 11;
constexpr const char* SelectedTitleColor = "098E67";
constexpr const char* SegmentKeys[] = { "latest_news", "host_race", "rank_list" };

enum Segment : int64_t {
    News = 0,
    HotRaces = 1,
    RankLists = 2,
};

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

void DiscoveryViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto self = sharedAs<DiscoveryViewController>();
    for (auto direction : { kit::SwipeDirectionRight, kit::SwipeDirectionLeft }) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(self, KIT_ACTION(&DiscoveryViewController::hadleSwipe));
        view()->addGestureRecognizer(swipe);
    }
    view()->setUserInteractionEnabled(true);

    m_toolBar = std::make_shared<SelectToolBar>();
    m_toolBar->setSelectColor(kit::Color::whiteColor());
    m_toolBar->setLeftMargin(0);
    m_toolBar->setButtonHeight(ButtonHeight);
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (const char* key : SegmentKeys)
        buttons.push_back(makeSegmentButton(key));
    m_toolBar->setButtons(std::move(buttons));
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(self));
    m_toolBar->setAlpha(0);
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(News));
}

void DiscoveryViewController::viewWillAppear(bool animated)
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

void DiscoveryViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    m_toolBar->setAlpha(0);
    m_toolBar->removeFromSuperview();
}

void DiscoveryViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_currentViewController.lock())
        current->view()->setFrame(view()->bounds());
    if (auto* titleArea = m_toolBar->superview()) {
        const auto area = titleArea->bounds();
        m_toolBar->setFrame({ 0, 0, area.width(), area.height() });
        m_toolBar->setLeftMargin((area.width() - BarWidth) / 2);
        m_toolBar->setNeedsLayout();
    }
}

void DiscoveryViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    std::shared_ptr<kit::ViewController> child;
    switch (index) {
    case News:
        if (!m_newsContentViewController)
            m_newsContentViewController = std::make_shared<NewsContentViewController>();
        child = m_newsContentViewController;
        break;
    case HotRaces:
        if (!m_hotRacesViewController) {
            if (auto* opener = ScreenOpener<RacesOpener>::current())
                m_hotRacesViewController = opener->makeHotRacesViewController();
        }
        child = m_hotRacesViewController;
        break;
    case RankLists:
        if (!m_rankListContentViewController) {
            if (auto* opener = ScreenOpener<TipsOpener>::current())
                m_rankListContentViewController = opener->makeRankListContentViewController();
        }
        child = m_rankListContentViewController;
        break;
    default:
        return;
    }
    exchangeViewController(child);
}

void DiscoveryViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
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

void DiscoveryViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    if (!swipe)
        return;
    const auto selected = m_toolBar->selectedIndex();
    const auto count = m_toolBar->buttons().size();
    if (selected == SelectToolBar::NotFound)
        return;
    if (swipe->direction() & kit::SwipeDirectionRight) {
        if (selected > 0)
            m_toolBar->setSelectedIndex(selected - 1);
    } else if (swipe->direction() & kit::SwipeDirectionLeft) {
        if (selected + 1 < count)
            m_toolBar->setSelectedIndex(selected + 1);
    }
}

void DiscoveryViewController::openHotNews()
{
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(News));
    if (m_newsContentViewController)
        m_newsContentViewController->openHotNews();
}
