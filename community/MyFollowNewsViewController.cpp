/*
 * Fits the base class's feed to the session by switching its empty view between a login prompt and
 * a "no_news" text. Both observers lead to setupEmptyView(), which reads the session afresh each
 * time: without one it stops the load and clears the list, with one it starts a refresh.
 * canRefresh() tests that same session, and loadPage() chooses the request.
 */
#include "community/MyFollowNewsViewController.h"

#include "kit/base/Localization.h"
#include "kit/net/HttpOperation.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "ui/EmptyLoginView.h"
#include "ui/LoadingView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/SignInOpener.h"

namespace {

constexpr const char* MyFollowNewsEmptyTitleKey = "no_news";
constexpr const char* LoggedOutTitleKey = "please_login";

}

void MyFollowNewsViewController::loadDataEmptyView()
{
    setDataEmptyView(std::make_shared<EmptyLoginView>());
}

void MyFollowNewsViewController::viewDidLoad()
{
    HotNewsViewController::viewDidLoad();
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { setupEmptyView(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { setupEmptyView(); });
}

void MyFollowNewsViewController::setupEmptyView()
{
    auto emptyView = std::dynamic_pointer_cast<EmptyLoginView>(dataEmptyView());
    // With another kind of empty view, or none yet, the whole method is skipped, the refresh at
    // its end included.
    if (!emptyView)
        return;
    if (!NetworkManager::manager().session()) {
        // Nothing loads without a session: a load still running is dropped (it calls nothing back).
        if (const auto& running = operation())
            running->cancel();
        // Dropped after the cancel, so that operation() no longer hands out the cancelled load.
        setOperation(nullptr);
        loadingView()->setHidden(true);
        clearNews();
        emptyView->setTitle(kit::localizedString(LoggedOutTitleKey));
        emptyView->setIsShowLoginButton(true);
        view()->bringSubviewToFront(emptyView.get());
        emptyView->setNeedsLayout();
        emptyView->setHidden(false);
        return;
    }
    emptyView->setTitle(kit::localizedString(MyFollowNewsEmptyTitleKey));
    emptyView->setIsShowLoginButton(false);
    // The prompt goes before the reload starts, not when its answer comes.
    emptyView->setHidden(true);
    beginRefresh();
}

bool MyFollowNewsViewController::canRefresh()
{
    // The base class's own conditions still hold; the session is one more.
    return HotNewsViewController::canRefresh() && NetworkManager::manager().session() != nullptr;
}

void MyFollowNewsViewController::refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&)
{
    if (auto* opener = ScreenOpener<SignInOpener>::current())
        opener->presentLogin();
}

std::shared_ptr<kit::HttpOperation> MyFollowNewsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    return issue(std::make_shared<ReqMyFollowerNews>(), page, std::move(completion));
}
