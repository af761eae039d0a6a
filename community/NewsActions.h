#pragma once

#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "service/StandardRequestion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseHudViewController;
class ResNews;

// A post's actions behind its arrow, as the news feeds and a post's detail offer them: the sheet
// offers "delete" on one's own post, else "follow" (or "unfollow_user" for a followed author),
// "report" and "block", with "cancel" last. Delete, follow and unfollow pass the login and guest
// gates, block the login gate, report none. Delete, unfollow and block are confirmed first; report
// and follow go at once. Every outcome shows in the screen's HUD. A delete or a block that
// succeeded has the feeds reload (the request tells them, "NotificationRefreshNewsDeleted"), shows
// its notice, and once that has hidden hands the post to `Removed` (the feed drops its row, the
// detail closes). A follow change has the lists reload (the request tells them,
// "NotificationRefreshFollowStatusChanged") and sets the author's flag once the server took it. The
// actions act on the post whose sheet was opened, never on a position.
//
// The screen owns its actions; they and their requests hold the screen weakly, so a screen that is
// left hears nothing (what the whole app must learn, the requests tell). Main thread.
class NewsActions : public kit::ActionSheetDelegate, public kit::AlertViewDelegate, public std::enable_shared_from_this<NewsActions> {
public:
    using Removed = std::function<void(BaseHudViewController& screen, const std::shared_ptr<ResNews>& news)>;

    NewsActions(std::weak_ptr<BaseHudViewController> screen, Removed removed);

    // The rows of the sheet for `news` on the current session, as localization keys, above "cancel".
    static std::vector<std::string> sheetRows(const ResNews& news);

    // Shows the sheet for `news` in the window of the screen's navigation controller.
    void showActionSheet(const std::shared_ptr<ResNews>& news);
    // Follows the post's author, or unfollows a followed one, without a spinner.
    void doFavAction(const std::shared_ptr<ResNews>& news);

    // The sheet last shown, while it shows.
    std::shared_ptr<kit::ActionSheet> actionSheet() const { return m_actionSheet.lock(); }
    // The confirmations last shown, each kept until the next of its kind.
    const std::shared_ptr<kit::AlertView>& deleteAlertView() const { return m_deleteAlertView; }
    const std::shared_ptr<kit::AlertView>& unfollowAlertView() const { return m_unfollowAlertView; }
    const std::shared_ptr<kit::AlertView>& blockAlertView() const { return m_blockAlertView; }

    void clickedButtonAtIndex(kit::ActionSheet&, long buttonIndex) override;
    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override;

private:
    enum class Confirm {
        Delete,
        Unfollow,
        Block,
    };
    void showConfirmation(Confirm, const std::shared_ptr<ResNews>&);
    // The one place each post action calls its request. A delete (ReqDeleteNews) and a block
    // (ReqNewsBlock) show the spinner and, once the server took them, go on to didRemove() with
    // `noticeKey`.
    template<typename Request>
    void removeNews(const std::shared_ptr<ResNews>&, const char* noticeKey);
    void reportNews(const std::shared_ptr<ResNews>&);
    // After a delete or block that succeeded: shows the notice, then `Removed`.
    void didRemove(const std::shared_ptr<ResNews>&, const char* noticeKey);
    // A request's failure handler: the failure in the screen's HUD while the screen lives.
    StandardRequestion::FailureHandler failureInScreen() const;

    std::weak_ptr<BaseHudViewController> m_screen;
    Removed m_removed;
    std::weak_ptr<kit::ActionSheet> m_actionSheet;
    // The keys of the open sheet's rows above its cancel row, in order.
    std::vector<std::string> m_sheetRows;
    // The post whose arrow opened the sheet, and the one the open confirmation is about: a feed's
    // selectIndexPath, kept as the post rather than its row, so that a list reloaded meanwhile
    // cannot turn the action onto another post.
    std::shared_ptr<ResNews> m_selectedNews;
    std::shared_ptr<kit::AlertView> m_deleteAlertView;
    std::shared_ptr<kit::AlertView> m_unfollowAlertView;
    std::shared_ptr<kit::AlertView> m_blockAlertView;
};
