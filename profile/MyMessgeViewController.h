#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/SelectToolBar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class BadgeView;
class MyCommentMessageViewController;
class MyNotificationMessageViewController;

// The messages page of the signed-in user: a two-segment bar in the navigation bar ("race_detail_comment"
// for the replies to one's comments, "notification" for the notifications, 140 pt wide and centred,
// fading in each time the page shows and gone while it does not), each segment with a count badge
// at its upper right corner, over the list of the chosen segment. The page opens on the
// notifications only when there are unread notifications and no unread replies. The badges show
// the session's unread counts (see badgeText) and follow every "NotificationMessageCountChanged".
// Each list is made on its segment's first choice and kept for the page's life. Pushed by the "me"
// tab with a session. Main thread.
class MyMessgeViewController : public BaseHudViewController, public SelectToolBarDelegate {
public:
    static constexpr double BarWidth = 140;
    static constexpr double FadeDuration = 0.25;

    enum Segment : int64_t {
        Comments = 0,
        Notifications = 1,
    };

    MyMessgeViewController();
    ~MyMessgeViewController() override;

    // The text a badge shows for an unread count: none (the badge hides) for 0 or less, "99" for
    // 100 or more, else the count.
    static std::optional<std::string> badgeText(int64_t count);
    // The segment the page opens on for the session's unread counts.
    static Segment initialSegment(int64_t unreadComments, int64_t unreadNotifications);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<SelectToolBar>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<BadgeView>& leftBadge() const { return m_leftBadge; }
    const std::shared_ptr<BadgeView>& rightBadge() const { return m_rightBadge; }
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_childScreens.currentViewController(); }

    // Sets both badges from the current session's counts.
    void setupCount();
    void selectToolBarSelectedButtonDidChanged(int64_t index) override;

private:
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);

    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<BadgeView> m_leftBadge;
    std::shared_ptr<BadgeView> m_rightBadge;
    std::shared_ptr<MyCommentMessageViewController> m_myCommentMessageViewController;
    std::shared_ptr<MyNotificationMessageViewController> m_myNotificationMessageViewController;
    ChildScreenSwitcher m_childScreens;
};
