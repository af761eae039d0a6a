#pragma once

#include "kit/ui/ScrollView.h"
#include "service/StandardRequestion.h"
#include "ui/BaseHudViewController.h"
#include "ui/DataEmptyView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class LoadingView;
class RefreshViewInterface;

// The base of screens whose content is loaded from the server and reloaded by pulling it down.
// A screen supplies the loading (dataSourceRefreshWithCompletion, dataSourceLoadMoreWithCompletion)
// and says whether it has data and may refresh or load more; the base decides when a load starts,
// what shows meanwhile (the pull-to-refresh header, the load-more footer, or the full-screen
// LoadingView while a screen without data loads), which completions count, and what shows after
// (the content, or the DataEmptyView with its title or a failure text). The empty view is decided
// after every load: after a refresh it shows exactly when the screen has no data; a load-more never
// shows it, and hides it once the screen has data (a later page after an empty first one).
//
// A list's request takes its handlers from listLoadHandlers: the success handler stores the page
// through the list's own function and completes; the failure handler shows a failed first page's
// error in the HUD when the list asks for it (showsFirstPageFailureNotice) and completes.
//
// Loads: every load runs through beginRefresh or beginLoading, which cancel the screen's current
// operation and keep the new one; a completion naming another operation than the current one is
// from a replaced load and is ignored (one naming no operation always counts). A cancelled request
// calls no handler, so a replaced load never completes; a refresh that replaces a running load-more
// therefore puts the footer back to idle itself. A failed load-more shows its error in the HUD.
//
// Lifetime: the load handlers, the completions, the delayed first load and the delayed steps after
// a load hold the screen weakly, as everything that calls back later does: a screen that is left is released at once, even
// while its load runs, and what comes after finds nobody (a screen that is gone sends nothing more,
// nor hears its notices). Main thread.
class BaseRefreshViewController : public BaseHudViewController, public virtual kit::ScrollViewDelegate, public RefreshDataEmptyViewDelegate {
public:
    // Called once, on the main thread, with the operation the screen started (or none) and how the
    // load ended: succeeded, failed (the empty view says "request_failed", a load-more's error shows
    // in the HUD), or an app-wide alert told the user (as a success: the data stay as they are). The
    // screen stores its new data before calling it. It has the shape of a request's failure
    // handler, so it can be passed as one.
    using LoadCompletion = std::function<void(const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&)>;
    // The handlers of one list request, passed on as request(success, failure).
    template<typename Model>
    struct ListLoadHandlers {
        std::function<void(const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<Model>&)> success;
        StandardRequestion::FailureHandler failure;
    };
    static constexpr uint64_t FirstPage = 1;

    // The delay after a refresh with data before the empty view is decided; the time the header
    // and footer keep spinning after their load; the base's stand-in load.
    static constexpr double EmptyViewDelay = 0.35;
    static constexpr double StatusResetDelay = 0.25;
    static constexpr double PlaceholderLoadDuration = 4;
    // The time between a list's view loading and its first load (beginFirstRefreshAfterDelay).
    static constexpr double FirstLoadDelay = 0.5;

    BaseRefreshViewController();
    ~BaseRefreshViewController() override;

    // The view is a RefreshScrollView as large as the main screen.
    void loadView() override;
    // Makes the screen the data view's scroll delegate, moves header and footer below, and adds the
    // hidden LoadingView and, in front of it, the hidden empty view (delegate: the screen).
    void viewDidLoad() override;
    // Brings a header or footer that is still busy back into view.
    void viewDidAppear(bool animated) override;
    // The LoadingView and the empty view cover the view's bounds.
    void viewDidLayoutSubviews() override;

    // The scroll view that carries header and footer: the screen's view unless a screen places one
    // of its own.
    virtual RefreshViewInterface* refreshDataView();
    // Makes the empty view (a DataEmptyView) and stores it with setDataEmptyView.
    virtual void loadDataEmptyView();
    virtual bool hasData();
    // Whether the pull-to-refresh header and the load-more footer are offered; both only while
    // no first load runs.
    virtual bool canRefresh();
    virtual bool canLoading();
    // Start the first or the next page's request and return its operation; the base's stand-ins
    // start none and complete with no error 4 seconds later.
    virtual std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion);
    virtual std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion);
    // Loads the next page with the footer in view; then scrolls the content's end back into place.
    virtual void beginLoading();

    // Reloads from the first page; without network only shows "no_internet" (without data).
    void beginRefresh();
    void refreshCompleteWith(const RequestOutcome&, double showEmptyDelay);
    // The empty view's label shows "request_failed" / "no_internet" (its title stays); it shows
    // only without data.
    void refreshFailed();
    // A refresh not sent for want of network; a screen whose shown data no longer answer what it
    // asks for drops them first.
    virtual void networkConnectionError();
    void contentOffsetResetAfterRefresh();
    // For a list whose rows change between loads (a timer's update, a filter, a new order), called
    // each time its table has read its rows again: once a first load has answered (success or
    // failure), the empty view shows exactly when the screen has no data, so rows filtered away
    // still count as data.
    void rowsDidReload();
    // Scrolls the header (above the content) or the footer (below it) into view.
    void showRefreshAnimated(bool animated);
    void showLoadingAnimated(bool animated);

    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewWillEndDragging(kit::ScrollView&, kit::Point velocity, kit::Point& targetContentOffset) override;
    // Refreshes only without data, with the empty view showing and header and footer idle.
    void refreshDataEmptyViewViewDidTappedToRefresh(DataEmptyView&) override;

    // Whether a failed first page (or a list's only load) also shows the error's message in the
    // HUD; without it only the empty view says "request_failed". A failed load-more shows its
    // error either way. Every list says which it does in its constructor; off by default.
    bool showsFirstPageFailureNotice() const { return m_showsFirstPageFailureNotice; }
    void setShowsFirstPageFailureNotice(bool shows) { m_showsFirstPageFailureNotice = shows; }

    bool isMoveRefreshViewToBelow() const { return m_isMoveRefreshViewToBelow; }
    void setIsMoveRefreshViewToBelow(bool);
    const std::shared_ptr<DataEmptyView>& dataEmptyView() const { return m_dataEmptyView; }
    // The first-load overlay (not the footer, which is the data view's loadingView).
    const std::shared_ptr<LoadingView>& loadingView() const { return m_loadingView; }

protected:
    // The handlers of the request for page `page` (FirstPage for a refresh or a list's only load):
    // on success `didLoad` stores an answer that has a model, then the completion runs with no
    // error; on failure a first page shows its error in the HUD when showsFirstPageFailureNotice,
    // then the completion gets the outcome. Both hold the screen weakly and do nothing once it is
    // gone.
    template<typename Screen, typename Model>
    ListLoadHandlers<Model> listLoadHandlers(uint64_t page, LoadCompletion completion, std::function<void(Screen&, const Model&)> didLoad)
    {
        std::weak_ptr<Screen> weakSelf = sharedAs<Screen>();
        ListLoadHandlers<Model> handlers;
        handlers.success = [weakSelf, completion, didLoad = std::move(didLoad)](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<Model>& data) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (data)
                didLoad(*self, *data);
            completion(operation, RequestOutcome::succeeded());
        };
        handlers.failure = [weakSelf, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The base shows a failed load-more's error itself.
            if (page == FirstPage && self->showsFirstPageFailureNotice())
                self->sharedHudWithError(outcome, [] {});
            completion(operation, outcome);
        };
        return handlers;
    }
    // The same for a list whose function takes the page and the answer.
    template<typename Screen, typename Model>
    ListLoadHandlers<Model> listLoadHandlers(uint64_t page, LoadCompletion completion, void (Screen::*didLoadPage)(uint64_t, const Model&))
    {
        return listLoadHandlers<Screen, Model>(page, std::move(completion), std::function<void(Screen&, const Model&)>([page, didLoadPage](Screen& screen, const Model& data) { (screen.*didLoadPage)(page, data); }));
    }

    void setDataEmptyView(std::shared_ptr<DataEmptyView> view) { m_dataEmptyView = std::move(view); }
    // Begins the first refresh FirstLoadDelay from now, through beginRefresh, while the screen
    // lives: the delay holds it weakly, so a screen left before then loads nothing. A list calls it
    // once, in viewDidLoad.
    void beginFirstRefreshAfterDelay();
    // Cancels the current load, shows the footer busy and starts the next page; when that load
    // completes (and is still the current one) the footer returns to idle 0.25 s later, a failure
    // shows in the HUD, and `afterEnd` runs at once.
    void startLoadMore(std::function<void()> afterEnd);
    // Whether a completion naming this operation belongs to the current load.
    bool isCurrentLoad(const std::shared_ptr<kit::HttpOperation>&) const;
    // max(content height − view height, 0): the offset at which the content's end is at the bottom.
    static double bottomOffset(const kit::ScrollView&);

private:
    bool isNetworkReachable() const;
    void showEmptyMessage(const char* key);
    // Runs the task on the main run loop after the delay while the screen lives (held weakly).
    void afterDelay(double seconds, std::function<void(BaseRefreshViewController&)> task);

    bool m_isMoveRefreshViewToBelow = false;
    bool m_showsFirstPageFailureNotice = false;
    bool m_firstLoadAnswered = false;
    std::shared_ptr<DataEmptyView> m_dataEmptyView;
    std::shared_ptr<LoadingView> m_loadingView;
};
