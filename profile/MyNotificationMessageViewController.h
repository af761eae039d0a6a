#pragma once

#include "profile/MyCommentMessageViewController.h"

// The user's notifications, page by page from "user/notification": matches that began, ended or
// saw a goal, new followers and settled tips, one NotificationMessageCell each (see
// NotificationMessageContent). A tap opens the match (on its first tab), the follower's profile or
// the tip's detail with the signed-in user as its author. The empty view says "no_notification".
// Loading, paging and the clearing of the unread count (of the notifications here) are those of
// the comment replies. Main thread.
class MyNotificationMessageViewController : public MyCommentMessageViewController {
public:
    static constexpr const char* NotificationCellIdentifier = "MyNotificationMessageCellReuseIdentifier";

    explicit MyNotificationMessageViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~MyNotificationMessageViewController() override;

    void viewDidLoad() override;

    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    std::shared_ptr<ReqMyCommendMessageList> makeRequest() const override;
    void doResetCount() override;
};
