#include "profile/MyMessgeViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "ui/BadgeView.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorfulButton.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double ButtonHeight = 24;
constexpr double ButtonFontSize = 12;
constexpr const char* SelectedTitleColor = "098E67";
constexpr const char* BadgeImage = "badge_bg";
constexpr const char* SegmentKeys[] = { "race_detail_comment", "notification" };
constexpr int64_t BadgeLimit = 100;
constexpr const char* BadgeLimitText = "99";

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

void setBadge(BadgeView& badge, int64_t count)
{
    const auto text = MyMessgeViewController::badgeText(count);
    badge.countLabel().setText(text.value_or(""));
    badge.setHidden(!text);
    badge.setNeedsLayout();
}

}

MyMessgeViewController::~MyMessgeViewController() = default;

std::optional<std::string> MyMessgeViewController::badgeText(int64_t count)
{
    if (count >= BadgeLimit)
        return std::string(BadgeLimitText);
    if (count >= 1)
        return std::to_string(count);
    return std::nullopt;
}

MyMessgeViewController::Segment MyMessgeViewController::initialSegment(int64_t unreadComments, int64_t unreadNotifications)
{
    if (unreadComments >= 1)
        return Comments;
    return unreadNotifications >= 1 ? Notifications : Comments;
}

void MyMessgeViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto self = sharedAs<MyMessgeViewController>();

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

    const auto badgeImage = kit::Image::imageNamed(BadgeImage);
    m_leftBadge = std::make_shared<BadgeView>(badgeImage);
    m_rightBadge = std::make_shared<BadgeView>(badgeImage);
    m_leftBadge->setAlpha(0);
    m_rightBadge->setAlpha(0);

    const auto& session = NetworkManager::manager().session();
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(
        initialSegment(session ? session->unreadCommentCount() : 0, session ? session->unreadNotificationCount() : 0)));
    setupCount();
    observeNotification(NotificationMessageCountChanged, [this](const kit::Notification&) { setupCount(); });
}

void MyMessgeViewController::setupCount()
{
    const auto& session = NetworkManager::manager().session();
    setBadge(*m_leftBadge, session ? session->unreadCommentCount() : 0);
    setBadge(*m_rightBadge, session ? session->unreadNotificationCount() : 0);
}

void MyMessgeViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    navigation->setNavigationBarHidden(false, false);
    if (auto* titleArea = BaseNavigationController::topView(navigation->navigationBar())) {
        titleArea->addSubview(m_toolBar);
        titleArea->addSubview(m_leftBadge);
        titleArea->addSubview(m_rightBadge);
    }
    view()->setNeedsLayout();
    m_leftBadge->setNeedsLayout();
    m_rightBadge->setNeedsLayout();
    kit::View::animate(FadeDuration, [bar = m_toolBar, left = m_leftBadge, right = m_rightBadge] {
        bar->setAlpha(1);
        left->setAlpha(1);
        right->setAlpha(1);
    });
}

void MyMessgeViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    for (const auto& view : { std::static_pointer_cast<kit::View>(m_toolBar), std::static_pointer_cast<kit::View>(m_leftBadge),
             std::static_pointer_cast<kit::View>(m_rightBadge) }) {
        view->setAlpha(0);
        view->removeFromSuperview();
    }
}

void MyMessgeViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_currentViewController.lock())
        current->view()->setFrame(view()->bounds());
    auto* titleArea = m_toolBar->superview();
    if (!titleArea)
        return;
    const auto area = titleArea->bounds();
    m_toolBar->setFrame({ 0, 0, area.width(), area.height() });
    m_toolBar->setLeftMargin((area.width() - BarWidth) / 2);
    m_toolBar->setNeedsLayout();

    const auto badgeImage = kit::Image::imageNamed(BadgeImage);
    const auto badge = badgeImage ? badgeImage->size() : kit::Size {};
    const double segmentWidth = BarWidth / 2;
    const double top = (area.height() - ButtonHeight) / 2 - badge.height / 2;
    m_leftBadge->setFrame({ area.width() / 2 - badge.width, top, badge.width, badge.height });
    m_rightBadge->setFrame({ area.width() / 2 - badge.width + segmentWidth, top, badge.width, badge.height });
    m_leftBadge->setNeedsLayout();
    m_rightBadge->setNeedsLayout();
}

void MyMessgeViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    std::shared_ptr<kit::ViewController> child;
    switch (index) {
    case Comments:
        if (!m_myCommentMessageViewController)
            m_myCommentMessageViewController = std::make_shared<MyCommentMessageViewController>();
        child = m_myCommentMessageViewController;
        break;
    case Notifications:
        if (!m_myNotificationMessageViewController)
            m_myNotificationMessageViewController = std::make_shared<MyNotificationMessageViewController>();
        child = m_myNotificationMessageViewController;
        break;
    default:
        return;
    }
    exchangeViewController(child);
}

void MyMessgeViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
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
