/*
 * Runs the pull-to-refresh and load-more cycle of a scrolling screen, driven by scroll offsets and
 * by the status of a header and a footer. Scrolling moves an indicator between Idle and Armed,
 * letting go while one is Armed starts a load and makes it Busy, and a delayed step after
 * completion returns it to Idle. Both kinds of load share the single operation slot of the base
 * class, so starting one cancels the other. The overlay and the empty view are made in
 * viewDidLoad, and the load methods dereference them, so the view has to be loaded first.
 */
#include "ui/BaseRefreshViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpOperation.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/Screen.h"
#include "service/NetworkManager.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshView.h"

#include <algorithm>

BaseRefreshViewController::BaseRefreshViewController() = default;

BaseRefreshViewController::~BaseRefreshViewController() = default;

void BaseRefreshViewController::loadView()
{
    setView(std::make_shared<RefreshScrollView>(kit::Screen::mainScreen().bounds()));
}

RefreshViewInterface* BaseRefreshViewController::refreshDataView()
{
    // Gives null when the screen's view does not implement RefreshViewInterface, which is why
    // callers test the result before touching the header, footer or scroll view.
    return dynamic_cast<RefreshViewInterface*>(view().get());
}

void BaseRefreshViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<BaseRefreshViewController>();
    if (auto* data = refreshDataView())
        data->scrollView().setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    setIsMoveRefreshViewToBelow(true);

    m_loadingView = std::make_shared<LoadingView>(view()->bounds());
    m_loadingView->setHidden(true);
    view()->addSubview(m_loadingView);

    loadDataEmptyView();
    // An override of loadDataEmptyView may store nothing; this fallback keeps m_dataEmptyView
    // non-null for the lines below and for later code that uses it without a check.
    if (!m_dataEmptyView)
        m_dataEmptyView = std::make_shared<DataEmptyView>();
    m_dataEmptyView->setHidden(true);
    m_dataEmptyView->setDelegate(std::weak_ptr<RefreshDataEmptyViewDelegate>(self));
    view()->addSubview(m_dataEmptyView);
}

void BaseRefreshViewController::loadDataEmptyView()
{
    setDataEmptyView(std::make_shared<DataEmptyView>());
}

void BaseRefreshViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    kit::Rect bounds = view()->bounds();
    if (m_loadingView)
        m_loadingView->setFrame(bounds);
    if (m_dataEmptyView)
        m_dataEmptyView->setFrame(bounds);
}

void BaseRefreshViewController::viewDidAppear(bool animated)
{
    BaseHudViewController::viewDidAppear(animated);
    auto* data = refreshDataView();
    if (!data)
        return;
    auto& scroll = data->scrollView();
    double y = scroll.contentOffset().y;
    auto& header = data->refreshView();
    auto& footer = data->loadingView();
    // The offsets are compared exactly, so a user who has scrolled elsewhere is not pulled back.
    // When the content is shorter than the view, bottomOffset is 0 and both tests can match at y =
    // 0; the header then wins.
    if (!header.isHidden() && header.status() == RefreshStatusView::Busy && y == 0 && hasData())
        showRefreshAnimated(false);
    else if (!footer.isHidden() && footer.status() == RefreshStatusView::Busy && y == bottomOffset(scroll))
        showLoadingAnimated(false);
}

bool BaseRefreshViewController::hasData()
{
    // A subclass that keeps this answer is treated as empty: each refresh uses the full-screen
    // overlay, and scrolling is switched off when it completes.
    return false;
}

bool BaseRefreshViewController::canRefresh()
{
    return !m_loadingView || m_loadingView->isHidden();
}

bool BaseRefreshViewController::canLoading()
{
    return !m_loadingView || m_loadingView->isHidden();
}

std::shared_ptr<kit::HttpOperation> BaseRefreshViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    kit::RunLoop::main().afterDelay(PlaceholderLoadDuration, [completion = std::move(completion)] {
        if (completion)
            completion(nullptr, RequestOutcome::succeeded());
    });
    // With no operation to return, this load cannot be cancelled by a later one, and its
    // completion, which names none, passes isCurrentLoad.
    return nullptr;
}

std::shared_ptr<kit::HttpOperation> BaseRefreshViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // The qualified call skips virtual dispatch, so a subclass that overrides only the refresh
    // does not have its first-page request sent again as a load-more.
    return BaseRefreshViewController::dataSourceRefreshWithCompletion(std::move(completion));
}

bool BaseRefreshViewController::isCurrentLoad(const std::shared_ptr<kit::HttpOperation>& operation) const
{
    const auto& current = this->operation();
    // Only two different non-null operations make a mismatch: with A current, a completion naming
    // B is dropped, while one naming A or none counts.
    return !(current && operation && current != operation);
}

double BaseRefreshViewController::bottomOffset(const kit::ScrollView& scroll)
{
    // Content 1000 high in a view 600 high gives 400. Content 300 high would give −300, which is
    // raised to 0 so that short content rests at the top.
    return std::max(scroll.contentSize().height - scroll.frame().height(), 0.0);
}

bool BaseRefreshViewController::isNetworkReachable() const
{
    // A monitor that has not answered yet does not hold a load back.
    const auto& network = NetworkManager::manager().network();
    return !network || network->status() != kit::ReachabilityMonitor::Status::NotReachable;
}

void BaseRefreshViewController::afterDelay(double seconds, std::function<void(BaseRefreshViewController&)> task)
{
    // A scheduled task is not withdrawn when another load starts, so it should read the screen's
    // state when it runs instead of relying on values captured earlier. The locked pointer keeps
    // the screen alive until the task returns.
    std::weak_ptr<BaseRefreshViewController> weakSelf = sharedAs<BaseRefreshViewController>();
    kit::RunLoop::main().afterDelay(seconds, [weakSelf, task = std::move(task)] {
        if (auto self = weakSelf.lock())
            task(*self);
    });
}

void BaseRefreshViewController::beginFirstRefreshAfterDelay()
{
    afterDelay(FirstLoadDelay, [](BaseRefreshViewController& screen) { screen.beginRefresh(); });
}

void BaseRefreshViewController::beginRefresh()
{
    // Called for its effect, not its result: m_loadingView and m_dataEmptyView come from
    // viewDidLoad and are used below without null checks.
    view();
    if (const auto& current = operation())
        current->cancel();
    auto* data = refreshDataView();
    // A load-more replaced here never completes: its footer must not stay busy.
    if (data && data->loadingView().status() == RefreshStatusView::Busy)
        data->loadingView().setStatus(RefreshStatusView::Idle);
    if (!isNetworkReachable()) {
        networkConnectionError();
        return;
    }
    bool withData = hasData();
    // Measured before the request starts. With rows on screen the empty view is decided 0.35 s
    // after completion, later than the header's reset at 0.25 s; without rows it is decided at
    // once.
    double emptyDelay = withData ? EmptyViewDelay : 0;
    if (withData) {
        m_loadingView->setHidden(true);
        m_loadingView->stopAnimation();
        showRefreshAnimated(true);
    } else {
        m_loadingView->setHidden(false);
        m_dataEmptyView->setHidden(true);
        m_loadingView->startAnimation();
        // The empty view is hidden at this point, but it has to lie above the overlay by the time
        // the load ends and it may be shown.
        view()->bringSubviewToFront(m_dataEmptyView.get());
    }
    // Set even when the overlay covers the header: the Busy status is what makes a tap on the
    // empty view, or the release of an armed footer, start nothing more.
    if (data)
        data->refreshView().setStatus(RefreshStatusView::Busy);
    std::weak_ptr<BaseRefreshViewController> weakSelf = sharedAs<BaseRefreshViewController>();
    // The new operation is stored only after the data source returns it. A completion is compared
    // with the operation held when it runs, so a data source should complete later, not inside
    // this call.
    setOperation(dataSourceRefreshWithCompletion([weakSelf, emptyDelay](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Set before the check for a replaced load, so any answer that reaches a living screen
        // lets rowsDidReload start deciding the empty view.
        self->m_firstLoadAnswered = true;
        if (!self->isCurrentLoad(operation))
            return;
        self->refreshCompleteWith(outcome, emptyDelay);
    }));
}

void BaseRefreshViewController::refreshCompleteWith(const RequestOutcome& outcome, double showEmptyDelay)
{
    auto* data = refreshDataView();
    if (data)
        data->scrollView().setScrollEnabled(hasData());
    m_loadingView->setHidden(true);
    afterDelay(StatusResetDelay, [](BaseRefreshViewController& screen) {
        if (auto* dataView = screen.refreshDataView())
            dataView->refreshView().setStatus(RefreshStatusView::Idle);
    });
    contentOffsetResetAfterRefresh();
    // An alert of the network manager has told the user already: the data stay as a success leaves them.
    auto decideEmptyView = [failed = outcome.isFailure() || outcome.isCancelled()](BaseRefreshViewController& screen) {
        screen.m_dataEmptyView->setHidden(screen.hasData());
        if (failed) {
            screen.refreshFailed();
            return;
        }
        // Puts the normal title back, since an earlier failure may have left its message in the
        // label.
        screen.m_dataEmptyView->titleLabel().setText(screen.m_dataEmptyView->title());
        screen.m_dataEmptyView->setNeedsLayout();
    };
    if (showEmptyDelay > 0)
        afterDelay(showEmptyDelay, std::move(decideEmptyView));
    else
        decideEmptyView(*this);
}

void BaseRefreshViewController::rowsDidReload()
{
    // Until a load has answered, having no rows only means that nothing has arrived yet, so the
    // empty view is left as it is.
    if (m_firstLoadAnswered && m_dataEmptyView)
        m_dataEmptyView->setHidden(hasData());
}

void BaseRefreshViewController::showEmptyMessage(const char* key)
{
    // One reading of hasData() decides both scrolling and visibility. With data, the label still
    // changes but stays hidden and the rows remain scrollable.
    bool withData = hasData();
    if (auto* data = refreshDataView())
        data->scrollView().setScrollEnabled(withData);
    m_loadingView->setHidden(true);
    m_dataEmptyView->titleLabel().setText(kit::localizedString(key));
    m_dataEmptyView->setNeedsLayout();
    m_dataEmptyView->setHidden(withData);
}

void BaseRefreshViewController::refreshFailed()
{
    showEmptyMessage("request_failed");
}

void BaseRefreshViewController::networkConnectionError()
{
    showEmptyMessage("no_internet");
}

void BaseRefreshViewController::contentOffsetResetAfterRefresh()
{
    if (auto* data = refreshDataView())
        data->scrollView().setContentOffset({ 0, 0 }, true);
}

void BaseRefreshViewController::showRefreshAnimated(bool animated)
{
    // The header sits above the content at a negative y: one 60 high at y = −60 gives the offset
    // −60, which brings it exactly into view.
    if (auto* data = refreshDataView())
        data->scrollView().setContentOffset({ 0, data->refreshView().frame().y() }, animated);
}

void BaseRefreshViewController::showLoadingAnimated(bool animated)
{
    if (auto* data = refreshDataView()) {
        auto& scroll = data->scrollView();
        // Goes past the content's end by the footer's height: with a bottom offset of 400 and a
        // footer 50 high, the target is 450.
        scroll.setContentOffset({ 0, bottomOffset(scroll) + data->loadingView().frame().height() }, animated);
    }
}

void BaseRefreshViewController::startLoadMore(std::function<void()> afterEnd)
{
    if (const auto& current = operation())
        current->cancel();
    showLoadingAnimated(true);
    if (auto* data = refreshDataView())
        data->loadingView().setStatus(RefreshStatusView::Busy);
    std::weak_ptr<BaseRefreshViewController> weakSelf = sharedAs<BaseRefreshViewController>();
    setOperation(dataSourceLoadMoreWithCompletion([weakSelf, afterEnd = std::move(afterEnd)](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
        auto self = weakSelf.lock();
        // For a replaced load nothing below happens: the footer is not reset and `afterEnd` does
        // not run, because both now belong to the newer load.
        if (!self || !self->isCurrentLoad(operation))
            return;
        self->afterDelay(StatusResetDelay, [](BaseRefreshViewController& screen) {
            if (auto* data = screen.refreshDataView())
                data->loadingView().setStatus(RefreshStatusView::Idle);
        });
        if (outcome.isFailure())
            self->sharedHudWithError(outcome, nullptr);
        // Rows that a later page brings after an empty first one are shown, not left under the
        // empty view.
        if (self->m_dataEmptyView && self->hasData())
            self->m_dataEmptyView->setHidden(true);
        if (afterEnd)
            afterEnd();
    }));
}

void BaseRefreshViewController::beginLoading()
{
    // Capturing `this` directly works because startLoadMore runs the callback only while it holds
    // a locked pointer to the screen.
    startLoadMore([this] {
        if (auto* data = refreshDataView()) {
            auto& scroll = data->scrollView();
            scroll.setContentOffset({ 0, bottomOffset(scroll) }, true);
        }
    });
}

void BaseRefreshViewController::scrollViewDidScroll(kit::ScrollView& scroll)
{
    auto* data = refreshDataView();
    // Offsets of another scroll view that reports to the same delegate would be measured against
    // the wrong header and footer.
    if (!data || &data->scrollView() != &scroll)
        return;
    double y = scroll.contentOffset().y;
    auto& header = data->refreshView();
    header.setHidden(!canRefresh());
    if (!header.isHidden()) {
        double top = header.frame().y();
        // Arms only beyond the header's top and disarms only below it; at exactly `top` the status
        // stays. Busy is never changed here, so scrolling cannot end a running load's indicator.
        if (y < top && header.status() == RefreshStatusView::Idle)
            header.setStatus(RefreshStatusView::Armed);
        else if (y > top && header.status() == RefreshStatusView::Armed)
            header.setStatus(RefreshStatusView::Idle);
        // For a header 60 high at y = −60, an offset of −30 gives progress 0.5. The bounds keep
        // the value strictly between 0 and 1.
        if (top < y && y < 0 && header.status() == RefreshStatusView::Idle)
            header.setProgress(-y / header.frame().height());
    }
    auto& footer = data->loadingView();
    footer.setHidden(!canLoading());
    if (!footer.isHidden()) {
        double bottom = bottomOffset(scroll);
        double reach = bottom + footer.frame().height();
        if (y > reach && footer.status() == RefreshStatusView::Idle)
            footer.setStatus(RefreshStatusView::Armed);
        else if (y < reach && footer.status() == RefreshStatusView::Armed)
            footer.setStatus(RefreshStatusView::Idle);
        if (bottom < y && y < reach && footer.status() == RefreshStatusView::Idle) {
            // With bottom 400 and a footer 50 high, reach is 450 and an offset of 425 gives 0.5.
            footer.setProgress((y - bottom) / footer.frame().height());
            footer.indicator().setHidden(false);
        }
    }
}

void BaseRefreshViewController::scrollViewWillEndDragging(kit::ScrollView& scroll, kit::Point, kit::Point& targetContentOffset)
{
    auto* data = refreshDataView();
    if (!data || &data->scrollView() != &scroll)
        return;
    double y = scroll.contentOffset().y;
    auto& header = data->refreshView();
    auto& footer = data->loadingView();
    // A busy footer blocks a pull to refresh here and a busy header blocks a load-more, so a drag
    // does not replace one kind of load with the other. Calling beginRefresh directly still does.
    if (header.status() == RefreshStatusView::Armed && !header.isHidden() && footer.status() != RefreshStatusView::Busy)
        beginRefresh();
    else if (header.status() != RefreshStatusView::Busy && !footer.isHidden() && footer.status() == RefreshStatusView::Armed)
        beginLoading();

    double bottom = bottomOffset(scroll);
    // The status is read again because the calls above may just have made it Busy, while `y` is
    // still the offset at release. Replacing the target as well keeps the drag's own end position
    // from competing with the indicator's.
    if (header.status() == RefreshStatusView::Busy && y < 0) {
        scroll.setContentOffset({ 0, header.frame().y() }, true);
        targetContentOffset = scroll.contentOffset();
    } else if (footer.status() == RefreshStatusView::Busy && y > bottom) {
        scroll.setContentOffset({ 0, bottom + footer.frame().height() }, true);
        targetContentOffset = scroll.contentOffset();
    }
}

void BaseRefreshViewController::refreshDataEmptyViewViewDidTappedToRefresh(DataEmptyView&)
{
    auto* data = refreshDataView();
    // A screen without a data view has no indicators to be busy, so it counts as idle.
    bool idle = !data || (data->refreshView().status() == RefreshStatusView::Idle && data->loadingView().status() == RefreshStatusView::Idle);
    if (!hasData() && m_dataEmptyView && !m_dataEmptyView->isHidden() && idle)
        beginRefresh();
}

void BaseRefreshViewController::setIsMoveRefreshViewToBelow(bool moved)
{
    // Stored before the data view is looked up, so the getter reports the value even when there is
    // no such view to receive it.
    m_isMoveRefreshViewToBelow = moved;
    if (auto* data = refreshDataView())
        data->setIsMoveRefreshViewToBelow(moved);
}
