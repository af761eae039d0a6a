/*
 * Hosts two message lists as child screens and switches between them with a bar that lives in the
 * navigation bar, not in this screen's own view. Choosing a segment calls the delegate method,
 * which makes the list if needed and hands it to the child switcher. The badges take their counts
 * from the current session, both at load and on each count notification. Because the bar and
 * badges sit outside the view, they are added on appearing, removed on disappearing, and placed in
 * viewDidLayoutSubviews.
 */
#include "profile/MyMessgeViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "profile/BadgeView.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "ui/SegmentedContainer.h"

namespace {

constexpr double ButtonFontSize = 12;
constexpr const char* BadgeImage = "badge_bg";
constexpr const char* SegmentKeys[] = { "race_detail_comment", "notification" };
constexpr int64_t BadgeLimit = 100;
constexpr const char* BadgeLimitText = "99";

// One optional text drives both the label and the visibility, so a badge is never shown without a
// number. The label is emptied when the badge hides, which leaves no old count behind.
void setBadge(BadgeView& badge, int64_t count)
{
    const auto text = MyMessgeViewController::badgeText(count);
    badge.countLabel().setText(text.value_or(""));
    badge.setHidden(!text);
    badge.setNeedsLayout();
}

}

MyMessgeViewController::MyMessgeViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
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

// Unread comments win over notifications: counts of 2 and 5 open the comments, 0 and 5 the
// notifications, 0 and 0 the comments again.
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

    std::vector<std::string> titles;
    for (const char* key : SegmentKeys)
        titles.push_back(kit::localizedString(key));
    m_toolBar = SegmentedContainer::makeNavigationBar(titles, ButtonFontSize);
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(self));

    const auto badgeImage = kit::Image::imageNamed(BadgeImage);
    m_leftBadge = std::make_shared<BadgeView>(badgeImage);
    m_rightBadge = std::make_shared<BadgeView>(badgeImage);
    // Alpha and hidden are separate: alpha starts at 0 for the fade when the page appears, while
    // hidden follows the count in setBadge.
    m_leftBadge->setAlpha(0);
    m_rightBadge->setAlpha(0);

    const auto& session = NetworkManager::manager().session();
    // The delegate has to be set before this, because a list is created and shown only through
    // selectToolBarSelectedButtonDidChanged. Without a session both counts are 0, which selects
    // the comments.
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(
        initialSegment(session ? session->unreadCommentCount() : 0, session ? session->unreadNotificationCount() : 0)));
    // Needs both badges to exist, as setupCount uses them unchecked; the same holds for the
    // observer added next.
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
    SegmentedContainer::showInTitleArea(*navigation, { m_toolBar, m_leftBadge, m_rightBadge }, FadeDuration);
    view()->setNeedsLayout();
}

void MyMessgeViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    // These views belong to the navigation bar and do not leave with this screen's view; left in
    // place, they would stay over the next screen's title.
    SegmentedContainer::removeFromTitleArea({ m_toolBar, m_leftBadge, m_rightBadge });
}

void MyMessgeViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(view()->bounds());
    auto* titleArea = m_toolBar->superview();
    // The bar has no superview while it is out of the title area, for instance before the first
    // appearance, and then there is nothing to measure against.
    if (!titleArea)
        return;
    SegmentedContainer::layoutInTitleArea(*m_toolBar, BarWidth);
    const auto area = titleArea->bounds();
    const auto badgeImage = kit::Image::imageNamed(BadgeImage);
    const auto badge = badgeImage ? badgeImage->size() : kit::Size {};
    const double segmentWidth = BarWidth / 2;
    // Centres the badge on the upper edge of the buttons, half above it and half below.
    const double top = (area.height() - SegmentedContainer::ButtonHeight) / 2 - badge.height / 2;
    // Each badge ends at its segment's right edge. In an area 320 wide with a 16 wide badge, the
    // left one covers 144 to 160, where the segments meet, and the right one, 70 further on, 214
    // to 230, the end of the bar.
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
        // Made once and then reused, so coming back to a segment shows the same list with the
        // pages it has already loaded.
        if (!m_myCommentMessageViewController)
            m_myCommentMessageViewController = std::make_shared<MyCommentMessageViewController>();
        child = m_myCommentMessageViewController;
        break;
    case Notifications:
        if (!m_myNotificationMessageViewController)
            m_myNotificationMessageViewController = std::make_shared<MyNotificationMessageViewController>();
        child = m_myNotificationMessageViewController;
        break;
    // An index outside the two segments leaves the current list in place.
    default:
        return;
    }
    exchangeViewController(child);
}

void MyMessgeViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *view());
}
