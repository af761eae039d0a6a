#pragma once

#include "community/RaceCommentsViewController.h"

#include <memory>
#include <string>
#include <vector>

class CommentMessageCell;
class ResNotificationMessage;
class ResNotificationMessageList;
class ReqMyCommendMessageList;

// The replies to the user's comments on matches and posts, page by page from
// "user/notification/comment": each one the comment row with an origin box naming the match
// ("race_message", the league's short name, host vs guest) or the post ("news_message" and its
// title, else its text, else its time and "news_message_only_picture"). The first load starts half
// a second after the view loads; pull-to-refresh, the grey refresh button of the empty view
// ("no_comments") and every sent match comment reload it. The reply icon opens the comment editor
// of the match or the post (the login and bound-mobile gates first, as the match comments do); the
// origin box opens the match on its comments tab or the post; a deleted post says "news_deleted"
// and opens nothing. Once a page has loaded, every disappearance of the list clears the session's
// unread count of its box (locally; the server marks what it sent as read).
//
// The notifications derive from it: they keep its set-up, first load, paging and the clearing, and
// change the request, the rows, the taps and the count they clear. Main thread.
class MyCommentMessageViewController : public RaceCommentsViewController {
public:
    static constexpr const char* CommentCellIdentifier = "MyCommentMessageCellReuseIdentifier";

    explicit MyCommentMessageViewController(kit::TableViewStyle = kit::TableViewStyle::Plain);
    ~MyCommentMessageViewController() override;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void doRefresh() override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canRefresh() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell&) override;
    void commentTableViewCellOwnerInfoClicked(RaceCommentTableViewCell&) override;

protected:
    using Messages = std::vector<std::shared_ptr<ResNotificationMessage>>;

    const Messages& messages() const { return m_messages; }
    // The message of a row, or none.
    std::shared_ptr<ResNotificationMessage> messageAt(const kit::IndexPath&) const;
    bool isNeedResetCount() const { return m_isNeedResetCount; }
    // The request of the list's box.
    virtual std::shared_ptr<ReqMyCommendMessageList> makeRequest() const;
    // Clears the session's unread count of the list's box, once a page has loaded.
    virtual void doResetCount();

private:
    // The one place the list asks for a page of its box.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResNotificationMessageList&);
    std::shared_ptr<ResNotificationMessage> messageOf(RaceCommentTableViewCell&);

    Messages m_messages;
    bool m_isNeedResetCount = false;
};
