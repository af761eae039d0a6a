/*
 * Runs a post's actions from the tap on a sheet row to the notice that ends them.
 * showActionSheet() stores the row keys and the post, the sheet's click handler turns an index
 * back into a key and passes the gates, and the alert's click handler carries on with the
 * confirmed action. The stored post links these steps, so it is set before each sheet or alert can
 * be answered. Request handlers capture what they need and lock the screen again when the answer
 * arrives.
 */
#include "community/NewsActions.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqDeleteNews.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqNewsBlock.h"
#include "service/requests/ReqNewsReport.h"
#include "service/requests/ReqUnFollowUser.h"
#include "ui/AccountGates.h"
#include "ui/BaseHudViewController.h"
#include "ui/CustomActionSheet.h"

namespace {

constexpr const char* CancelKey = "cancel";
constexpr const char* DoneKey = "done";
constexpr const char* DeleteKey = "delete";
constexpr const char* FollowKey = "follow";
constexpr const char* UnfollowKey = "unfollow_user";
constexpr const char* ReportKey = "report";
constexpr const char* BlockKey = "block";
constexpr long DoneButtonIndex = 1;

// A missing author, no session or a session without a user id all give false. The session's id is
// tested before the comparison, so that two missing ids never pass for the same user.
bool isSessionUser(const ResUser* user)
{
    const auto& session = NetworkManager::manager().session();
    return user && session && session->userId() && user->userId() == session->userId();
}

}

NewsActions::NewsActions(std::weak_ptr<BaseHudViewController> screen, Removed removed)
    : m_screen(std::move(screen))
    , m_removed(std::move(removed))
{
}

// One's own post is tested first, so the followed flag plays no part there. A post without an
// author gets the "follow" rows, and doFavAction() then does nothing for it.
std::vector<std::string> NewsActions::sheetRows(const ResNews& news)
{
    const auto* author = news.user().get();
    if (isSessionUser(author))
        return { DeleteKey };
    if (author && author->isFollowed())
        return { UnfollowKey, ReportKey, BlockKey };
    return { FollowKey, ReportKey, BlockKey };
}

void NewsActions::showActionSheet(const std::shared_ptr<ResNews>& news)
{
    auto screen = m_screen.lock();
    if (!news || !screen)
        return;
    // The keys are kept beside the translated titles in the same order, since a click reports only
    // an index. Comparing keys keeps the choice independent of the language.
    m_sheetRows = sheetRows(*news);
    std::vector<std::string> titles;
    for (const auto& key : m_sheetRows)
        titles.push_back(kit::localizedString(key));
    auto sheet = std::make_shared<CustomActionSheet>(std::nullopt, weak_from_this(), kit::localizedString(CancelKey), std::nullopt, std::move(titles));
    auto* navigation = screen->navigationController();
    sheet->showInView(navigation ? navigation->view().get() : screen->view().get());
    m_selectedNews = news;
    // Held weakly, so this member does not keep the sheet alive; the click handler uses it to
    // recognise the sheet.
    m_actionSheet = sheet;
}

void NewsActions::clickedButtonAtIndex(kit::ActionSheet& sheet, long buttonIndex)
{
    // The stored rows and post belong to the latest sheet. A click from an earlier one would be
    // read against the wrong rows, so it is ignored.
    if (&sheet != m_actionSheet.lock().get())
        return;
    auto news = m_selectedNews;
    auto screen = m_screen.lock();
    // An index outside the rows does nothing. For a followed author 0 is unfollow, 1 report and 2
    // block, so 3 ends here; on one's own post 1 already does.
    if (!news || !screen || buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= m_sheetRows.size())
        return;
    const std::string row = m_sheetRows[static_cast<size_t>(buttonIndex)];
    auto* navigation = screen->navigationController();
    if (row == DeleteKey || row == FollowKey || row == UnfollowKey) {
        if (!AccountGates::loginGate())
            return;
        // The guest gate needs a navigation controller to work on, so without one these three
        // actions stop here, even after the login gate was passed.
        if (!navigation || !AccountGates::guestGate(*navigation))
            return;
        if (row == DeleteKey)
            showConfirmation(Confirm::Delete, news);
        else if (row == UnfollowKey)
            showConfirmation(Confirm::Unfollow, news);
        else
            doFavAction(news);
    } else if (row == ReportKey) {
        reportNews(news);
    } else if (row == BlockKey) {
        if (!AccountGates::loginGate())
            return;
        showConfirmation(Confirm::Block, news);
    }
}

void NewsActions::showConfirmation(Confirm kind, const std::shared_ptr<ResNews>& news)
{
    std::string title;
    std::string message;
    // Points at the member that keeps this kind's alert. The alert's click handler later tells the
    // kinds apart by comparing addresses with these members, so each kind needs its own.
    std::shared_ptr<kit::AlertView>* alert = nullptr;
    switch (kind) {
    case Confirm::Delete:
        title = kit::localizedString("delete_news");
        message = kit::localizedString("confirm_delete_news");
        alert = &m_deleteAlertView;
        break;
    case Confirm::Unfollow:
        title = kit::localizedString(UnfollowKey);
        message = kit::format(kit::localizedString("confirm_unfollow"), { news->user() ? news->user()->userName().value_or("") : std::string() });
        alert = &m_unfollowAlertView;
        break;
    case Confirm::Block:
        title = kit::localizedString(BlockKey);
        message = kit::localizedString("block_confirm_tips");
        alert = &m_blockAlertView;
        break;
    }
    if (!alert)
        return;
    // The alert's answer takes its post from here, so it must be set before the alert shows.
    m_selectedNews = news;
    *alert = std::make_shared<kit::AlertView>(title, message, weak_from_this(), kit::localizedString(CancelKey), std::vector<std::string> { kit::localizedString(DoneKey) });
    (*alert)->show();
}

void NewsActions::clickedButtonAtIndex(kit::AlertView& alert, long buttonIndex)
{
    // Index 1 is "done", the one title given besides cancel. Any other button leaves the post
    // untouched.
    if (buttonIndex != DoneButtonIndex || !m_selectedNews)
        return;
    // Only one confirmation shows at a time (each covers the window until answered).
    auto news = m_selectedNews;
    if (&alert == m_deleteAlertView.get())
        removeNews<ReqDeleteNews>(news, "delete_news_success");
    else if (&alert == m_unfollowAlertView.get())
        doFavAction(news);
    else if (&alert == m_blockAlertView.get())
        removeNews<ReqNewsBlock>(news, "block_success");
}

// Request may be any type with setNewsId() and a request() taking the two handlers. The success
// handler holds the post strongly but these actions weakly: once they are gone, the answer brings
// no notice. `noticeKey` is kept as a bare pointer until the answer, so it must outlive the
// request, as a string literal does.
template<typename Request>
void NewsActions::removeNews(const std::shared_ptr<ResNews>& news, const char* noticeKey)
{
    auto screen = m_screen.lock();
    if (!screen)
        return;
    auto request = std::make_shared<Request>();
    request->setNewsId(news->id());
    std::weak_ptr<NewsActions> weakSelf = weak_from_this();
    auto operation = request->request(
        [weakSelf, news, noticeKey](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock())
                self->didRemove(news, noticeKey);
        },
        failureInScreen());
    screen->sharedHudWithOperation(operation);
}

void NewsActions::didRemove(const std::shared_ptr<ResNews>& news, const char* noticeKey)
{
    // The request has told the feeds already (a blocked post leaves them too, as a deleted one does).
    auto screen = m_screen.lock();
    if (!screen)
        return;
    std::weak_ptr<NewsActions> weakSelf = weak_from_this();
    screen->sharedHudWithErrorText(kit::localizedString(noticeKey), [weakSelf, news] {
        // Both are locked again because the actions or the screen may have gone while the notice
        // showed. The callback is tested too, as calling an empty std::function throws.
        auto self = weakSelf.lock();
        auto shown = self ? self->m_screen.lock() : nullptr;
        if (shown && self->m_removed)
            self->m_removed(*shown, news);
    });
}

StandardRequestion::FailureHandler NewsActions::failureInScreen() const
{
    // Captures a copy of the weak screen pointer and not `this`, so the handler still works when
    // these actions are destroyed before the answer.
    return [screen = m_screen](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
        if (auto shown = screen.lock())
            shown->sharedHudWithError(outcome, [] {});
    };
}

void NewsActions::reportNews(const std::shared_ptr<ResNews>& news)
{
    if (m_screen.expired())
        return;
    auto request = std::make_shared<ReqNewsReport>();
    request->setNewsId(news->id());
    // It shows no spinner.
    request->request(
        [screen = m_screen](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto shown = screen.lock())
                shown->sharedHudWithErrorText(kit::localizedString("report_success"), [] {});
        },
        failureInScreen());
}

void NewsActions::doFavAction(const std::shared_ptr<ResNews>& news)
{
    auto author = news ? news->user() : nullptr;
    if (!author || m_screen.expired())
        return;
    // The direction is fixed at the tap and captured. If the flag is false now, follow is true:
    // ReqFollowUser is sent, and success sets the flag to true with "follow_user_success", even if
    // the flag changed in between.
    const bool follow = !author->isFollowed();
    // The unfollow request is held through the follow request's type, so both share the lines
    // below.
    std::shared_ptr<ReqFollowUser> request = follow ? std::make_shared<ReqFollowUser>() : std::make_shared<ReqUnFollowUser>();
    request->setUserId(author->userId());
    // The request tells the lists itself; the author's record takes the change whether or not the
    // screen is still there.
    request->request(
        [screen = m_screen, author, follow](const std::shared_ptr<kit::HttpOperation>&) {
            author->setIsFollowed(follow);
            if (auto shown = screen.lock())
                shown->sharedHudWithErrorText(kit::localizedString(follow ? "follow_user_success" : "unfollow_user_success"), [] {});
        },
        failureInScreen());
}
