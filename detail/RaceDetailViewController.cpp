/*
 * Drives the match detail screen. A refresh loads the record, which goes to the head and, through
 * the toolbar's selection callback, showTab and feed, to the selected tab. A tap on the favourite
 * star changes it at once, and the server's answers put it right. Drags of the outer scroll view
 * or of the shown tab's list move the bar over the head, with m_beginDragging as the last offset
 * dealt with, and letting go snaps the bar open or collapsed.
 */
#include "detail/RaceDetailViewController.h"

#include "detail/RaceAnalysisViewController.h"
#include "detail/RaceDetailFavButton.h"
#include "detail/RaceDetailStandInTabViewController.h"
#include "detail/RaceEventsViewController.h"
#include "detail/RaceHistoryViewController.h"
#include "detail/RacePankouHistoryViewController.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/ServiceNotifications.h"
#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqRaceDetail.h"
#include "service/requests/ReqUnfavRace.h"
#include "ui/AccountGates.h"
#include "ui/LoadMoreView.h"
#include "ui/ScreenOpener.h"
#include "ui/ViewPosition.h"
#include "ui/openers/TipsOpener.h"

#include <algorithm>

namespace {

constexpr const char* RaceDetailPageName = "race_detail";
constexpr const char* FavClickEvent = "race_detail_fav_click";
constexpr const char* StarSizeImage = "race_star_normal";
constexpr const char* FocusStarNormal = "race_detail_focus_star_normal%ld";
constexpr const char* FocusStarClick = "race_detail_focus_star_click%ld";
constexpr const char* PlainStarNormal = "race_detail_fav_start_normal";
constexpr const char* PlainStarClick = "race_detail_fav_start_click";

}

RaceDetailViewController::RaceDetailViewController()
    : m_childScreens(*this, [this](kit::ViewController& tab) { tab.view()->setFrame(raceDetailView().bottomContentView()->bounds()); })
{
}

RaceDetailViewController::~RaceDetailViewController() = default;

RaceDetailView& RaceDetailViewController::raceDetailView()
{
    return static_cast<RaceDetailView&>(*view());
}

void RaceDetailViewController::loadView()
{
    auto view = std::make_shared<RaceDetailView>(kit::Screen::mainScreen().bounds());
    view->toolbar()->setDelegate(std::weak_ptr<IndicatorToolbarDelegate>(sharedAs<RaceDetailViewController>()));
    view->contentView()->loadingView().setHidden(true);
    setView(view);
}

RefreshViewInterface* RaceDetailViewController::refreshDataView()
{
    if (!isViewLoaded())
        return nullptr;
    return raceDetailView().contentView().get();
}

void RaceDetailViewController::viewDidLoad()
{
    BaseRefreshViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(RaceDetailPageName));
    auto& detailView = raceDetailView();
    // Hidden until a load has succeeded, so that an unfilled head and bar aren't seen; the load
    // shows it after ShowContentDelay.
    detailView.contentView()->setHidden(true);
    setIsMoveRefreshViewToBelow(false);
    auto self = sharedAs<RaceDetailViewController>();
    detailView.summaryView()->recommendButton()->addTarget(self, KIT_ACTION(&RaceDetailViewController::didSubmitRecommendButtonClick), kit::ControlEventTouchUpInside);
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { beginRefresh(); });
    observeNotification(NotificationRefreshRaceDetail, [this](const kit::Notification&) { beginRefresh(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { didLogout(); });
    beginFirstRefreshAfterDelay();
}

void RaceDetailViewController::viewWillAppear(bool animated)
{
    BaseRefreshViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void RaceDetailViewController::viewDidLayoutSubviews()
{
    BaseRefreshViewController::viewDidLayoutSubviews();
    if (auto* tab = currentTabView())
        tab->setFrame(raceDetailView().bottomContentView()->bounds());
}

// Null while no tab is chosen or the chosen tab's view isn't loaded, so callers must check.
kit::View* RaceDetailViewController::currentTabView() const
{
    auto current = m_childScreens.currentViewController();
    return current && current->isViewLoaded() ? current->view().get() : nullptr;
}

bool RaceDetailViewController::hasData()
{
    return m_raceDetailData != nullptr;
}

bool RaceDetailViewController::canLoading()
{
    return false;
}

void RaceDetailViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // The favourite state as the server last gave it. The record's own flag runs ahead of it after
    // a tap, and sendFavourite returns to this one when a request fails.
    m_serverFaved = m_raceDetailData && m_raceDetailData->isFaved();
    if (isViewLoaded())
        raceDetailView().summaryView()->setRaceDetailData(m_raceDetailData);
}

std::shared_ptr<kit::HttpOperation> RaceDetailViewController::loadDetail(std::function<void(const std::shared_ptr<ResRaceDetailData>&)> success,
    std::function<void(const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&)> failure)
{
    auto request = std::make_shared<ReqRaceDetail>();
    request->setRaceId(m_raceId);
    return request->request(
        [success = std::move(success)](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResRaceDetailData>& data) { success(data); },
        std::move(failure));
}

std::shared_ptr<kit::HttpOperation> RaceDetailViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    // The load holds the screen weakly: a screen that is left goes at once, its tabs with it.
    std::weak_ptr<RaceDetailViewController> weakSelf = sharedAs<RaceDetailViewController>();
    // A slot shared with the callback, which must hand the operation to `completion`, though the
    // operation exists only once loadDetail returns.
    std::shared_ptr<std::shared_ptr<kit::HttpOperation>> started = std::make_shared<std::shared_ptr<kit::HttpOperation>>();
    *started = loadDetail(
        [weakSelf, completion, started](const std::shared_ptr<ResRaceDetailData>& data) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (data) {
                self->setRaceDetailData(data);
                if (data->raceStatus() != ResRace::Finished)
                    self->buildFavButton();
                auto& toolbar = *self->raceDetailView().toolbar();
                if (self->m_childScreens.currentViewController()) {
                    // Selecting the current index again takes the new record to the shown tab, by
                    // way of the selection callback and showTab. It relies on the toolbar
                    // reporting an unchanged index too.
                    toolbar.setSelectedIndex(toolbar.selectedIndex());
                } else if (self->m_isNeedJumpToComment) {
                    // Cleared so that the jump happens once; later loads find a tab in place and
                    // keep it.
                    self->m_isNeedJumpToComment = false;
                    toolbar.setSelectedIndex(static_cast<uint64_t>(Tab::Comment));
                } else {
                    toolbar.setSelectedIndex(static_cast<uint64_t>(Tab::Events));
                }
            }
            completion(*started, RequestOutcome::succeeded());
            // The content appears a little after the tab is in place. The layouts are needed
            // because the head's height follows the record.
            kit::RunLoop::main().afterDelay(ShowContentDelay, [weakSelf] {
                auto screen = weakSelf.lock();
                if (!screen)
                    return;
                auto& detailView = screen->raceDetailView();
                detailView.contentView()->setHidden(false);
                detailView.setNeedsLayout();
                detailView.summaryView()->setNeedsLayout();
            });
        },
        [weakSelf, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            auto message = outcome.message();
            // A deleted match is recognised by its localized text, so the key must give the same
            // words as the message. The screen then goes back; after other errors it stays.
            if (message && *message == kit::localizedString("RACE_DELETED")) {
                self->sharedHudWithErrorText(message, [weakSelf] {
                    if (auto screen = weakSelf.lock())
                        screen->navigationBackAction(nullptr);
                });
            } else {
                self->sharedHudWithError(outcome);
            }
            completion(operation, outcome);
        });
    return *started;
}

void RaceDetailViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& toolbar)
{
    auto selected = toolbar.selectedButton();
    if (!selected)
        return;
    auto& detailView = raceDetailView();
    // Buttons are matched by identity, not by index, so this table's order may differ from the
    // bar's, as it does for the last two. A button not listed selects nothing.
    const std::pair<kit::Button*, Tab> order[] = {
        { detailView.eventsButton().get(), Tab::Events },
        { detailView.analysisButton().get(), Tab::Analysis },
        { detailView.historyButton().get(), Tab::History },
        { detailView.pankouButton().get(), Tab::Pankou },
        { detailView.commentButton().get(), Tab::Comment },
        { detailView.recommendButton().get(), Tab::Recommend },
    };
    for (const auto& [button, tab] : order) {
        if (button == selected.get()) {
            showTab(tab);
            return;
        }
    }
}

std::shared_ptr<kit::ViewController> RaceDetailViewController::makeOtherAreaTab(RaceDetailTabMaker::Tab tab, const char* titleKey)
{
    if (ScreenOpener<RaceDetailTabMaker>::isInstalled()) {
        if (auto* maker = ScreenOpener<RaceDetailTabMaker>::current()) {
            auto made = maker->makeRaceDetailTab(tab);
            if (made && std::dynamic_pointer_cast<RaceDetailTab>(made))
                return made;
        }
    }
    return std::make_shared<RaceDetailStandInTabViewController>(std::string(), titleKey);
}

void RaceDetailViewController::showTab(Tab tab)
{
    std::shared_ptr<kit::ViewController> controller;
    switch (tab) {
    case Tab::Events:
        if (!m_raceEventsViewController)
            m_raceEventsViewController = std::make_shared<RaceEventsViewController>();
        controller = m_raceEventsViewController;
        break;
    case Tab::Analysis:
        if (!m_raceAnalysisViewController)
            m_raceAnalysisViewController = std::make_shared<RaceAnalysisViewController>();
        controller = m_raceAnalysisViewController;
        break;
    case Tab::History:
        if (!m_raceHistoryViewController)
            m_raceHistoryViewController = std::make_shared<RaceHistoryViewController>();
        controller = m_raceHistoryViewController;
        break;
    case Tab::Pankou:
        if (!m_racePankouHistoryViewController)
            m_racePankouHistoryViewController = std::make_shared<RacePankouHistoryViewController>();
        controller = m_racePankouHistoryViewController;
        break;
    case Tab::Recommend:
        if (!m_raceDetailRecommendViewController)
            m_raceDetailRecommendViewController = makeOtherAreaTab(RaceDetailTabMaker::Tab::Recommend, "race_detail_recommend_coming");
        controller = m_raceDetailRecommendViewController;
        break;
    case Tab::Comment:
        if (!m_raceCommentsContentViewController)
            m_raceCommentsContentViewController = makeOtherAreaTab(RaceDetailTabMaker::Tab::Comments, "race_detail_comment_coming");
        controller = m_raceCommentsContentViewController;
        break;
    }
    // Fed on every selection and before it is shown, so a tab that missed a refresh while hidden
    // starts with the current record.
    feed(*controller, tab);
    exchangeViewController(controller);
}

void RaceDetailViewController::feed(kit::ViewController& controller, Tab tab)
{
    // Weak, because the screen owns its tabs and a strong reference back would keep both alive.
    std::weak_ptr<RaceDetailTabHost> host = sharedAs<RaceDetailViewController>();
    // This tab takes just the list of events, nullopt without a record. The cast relies on showTab
    // pairing Tab::Events with this controller.
    if (tab == Tab::Events) {
        auto& events = static_cast<RaceEventsViewController&>(controller);
        events.setEvents(m_raceDetailData ? m_raceDetailData->events() : std::nullopt);
        events.setRaceDetailViewController(host);
        return;
    }
    if (auto* contract = dynamic_cast<RaceDetailTab*>(&controller)) {
        contract->setRaceDetailData(m_raceDetailData);
        contract->setRaceDetailViewController(host);
    }
}

void RaceDetailViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& controller)
{
    m_childScreens.show(controller, *raceDetailView().bottomContentView());
}

void RaceDetailViewController::buildFavButton()
{
    auto star = kit::Image::imageNamed(StarSizeImage);
    kit::Size size = star ? star->size() : kit::Size {};
    auto button = std::make_shared<RaceDetailFavButton>(kit::Rect { 0, 0, size.width, size.height });
    button->addTarget(sharedAs<RaceDetailViewController>(), KIT_ACTION(&RaceDetailViewController::rightButtonAction), kit::ControlEventTouchUpInside);
    long focus = m_raceDetailData ? m_raceDetailData->focus() : 0;
    std::shared_ptr<const kit::Image> normal;
    std::shared_ptr<const kit::Image> click;
    // Levels from 1 up have numbered pictures: focus 3 asks for race_detail_focus_star_normal3 and
    // its click twin. If either is missing the plain star serves, so the two styles aren't mixed.
    if (focus >= 1) {
        normal = kit::Image::imageNamed(kit::format(FocusStarNormal, { focus }));
        click = kit::Image::imageNamed(kit::format(FocusStarClick, { focus }));
    }
    if (normal && click) {
        button->setImage(normal, kit::ControlStateNormal);
        button->setImage(click, kit::ControlStateHighlighted);
        button->setImage(click, kit::ControlStateSelected);
    } else {
        // Below 1, and for a level without pictures of its own, the plain star.
        button->setImage(kit::Image::imageNamed(PlainStarNormal), kit::ControlStateNormal);
        button->setImage(kit::Image::imageNamed(PlainStarClick), kit::ControlStateSelected);
    }
    m_navRightButton = button;
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(button));
    updateFavButton();
}

void RaceDetailViewController::updateFavButton()
{
    if (m_navRightButton)
        m_navRightButton->setSelected(m_raceDetailData && m_raceDetailData->isFaved());
}

// Counts the tap before the login gate, so taps that the gate stops are counted too. The flag and
// the star change before the request goes out; sendFavourite corrects them if it fails.
void RaceDetailViewController::rightButtonAction(kit::Control*)
{
    kit::AnalyticsReporter::shared().event(FavClickEvent);
    if (!AccountGates::loginGate() || !m_raceDetailData)
        return;
    bool faved = !m_raceDetailData->isFaved();
    m_raceDetailData->setIsFaved(faved);
    updateFavButton();
    sendFavourite(faved);
}

void RaceDetailViewController::sendFavourite(bool faved)
{
    std::shared_ptr<ReqFavRace> request = faved ? std::make_shared<ReqFavRace>() : std::make_shared<ReqUnfavRace>();
    request->setRaceId(m_raceDetailData->id());
    ++m_favouritesRunning;
    std::weak_ptr<RaceDetailViewController> weakSelf = sharedAs<RaceDetailViewController>();
    // When the last running change ends, the star shows what the server holds: overlapping taps
    // whose requests fail end on the server's state, not on the state before one of them.
    auto settle = [](RaceDetailViewController& screen) {
        // Server off, tapped on, then off again: if the first request succeeds, one is still
        // running and the star stays off as tapped. If the second then fails, the count reaches 0
        // with m_serverFaved true, and the star goes on.
        if (screen.m_favouritesRunning == 0 && screen.m_raceDetailData) {
            screen.m_raceDetailData->setIsFaved(screen.m_serverFaved);
            screen.updateFavButton();
        }
    };
    request->request(
        [weakSelf, faved, settle](const std::shared_ptr<kit::HttpOperation>&) {
            auto screen = weakSelf.lock();
            if (!screen)
                return;
            --screen->m_favouritesRunning;
            screen->m_serverFaved = faved;
            screen->hideHud();
            settle(*screen);
        },
        [weakSelf, settle](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto screen = weakSelf.lock();
            if (!screen)
                return;
            --screen->m_favouritesRunning;
            if (screen->m_raceDetailData) {
                // A failure returns to the server's state at once, even while other requests run;
                // settle does so again when the last one ends.
                screen->m_raceDetailData->setIsFaved(screen->m_serverFaved);
                screen->updateFavButton();
            }
            screen->sharedHudWithError(outcome);
            settle(*screen);
        });
}

void RaceDetailViewController::didSubmitRecommendButtonClick(kit::Control*)
{
    auto* navigation = navigationController();
    if (!navigation || !AccountGates::boundMobileGate(*navigation))
        return;
    if (ScreenOpener<TipsOpener>::isInstalled()) {
        if (auto* opener = ScreenOpener<TipsOpener>::current())
            opener->openSubmitRecommend(*navigation, m_raceDetailData);
    }
}

void RaceDetailViewController::didLogout()
{
    // What the previous user bought or marked is theirs: the analysis closes and the star goes off
    // at once; the reload brings what the new state may see.
    if (m_raceDetailData) {
        m_raceDetailData->setCanReviewAnalysis(false);
        m_raceDetailData->setIsFaved(false);
        // Reset with the record, or a favourite request that fails after the logout would put the
        // old star back.
        m_serverFaved = false;
        updateFavButton();
        if (auto current = m_childScreens.currentViewController()) {
            auto& toolbar = *raceDetailView().toolbar();
            // Feeds the shown tab again, so that it takes up the closed analysis without waiting
            // for the reload.
            toolbar.setSelectedIndex(toolbar.selectedIndex());
        }
    }
    if (isViewLoaded())
        beginRefresh();
}

// The collapsing head.

bool RaceDetailViewController::movesHead(const kit::ScrollView& scrollView)
{
    if (!isViewLoaded())
        return false;
    if (&scrollView == raceDetailView().contentView().get())
        return true;
    // A list counts when it lies anywhere inside the shown tab, so one in a tab just left, perhaps
    // still slowing down, doesn't move the head.
    auto* tab = currentTabView();
    return tab && scrollView.isDescendantOfView(tab);
}

void RaceDetailViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    if (movesHead(scrollView))
        m_beginDragging = scrollView.contentOffset();
}

// Turns scrolling into moves of the bar. A step is the change in offset since m_beginDragging. At
// either end of the bar's travel the scroll view may keep the step for itself; otherwise the bar
// takes it and the offset is put back, so the content stays still while the head is covered or
// uncovered.
void RaceDetailViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    BaseRefreshViewController::scrollViewDidScroll(scrollView);
    if (!movesHead(scrollView))
        return;
    auto& detailView = raceDetailView();
    auto& outer = *detailView.contentView();
    const bool isList = &scrollView != &outer;
    const double dy = scrollView.contentOffset().y - m_beginDragging.y;
    // Also ends the nested call that putting the offset back below may cause, as the offset then
    // equals m_beginDragging.
    if (dy == 0)
        return;
    const double y = scrollView.contentOffset().y;
    const double head = detailView.summaryView()->getHeaderViewHeight();
    const double top = detailView.toolbar()->frame().minY();
    auto record = [&] { m_beginDragging = scrollView.contentOffset(); };

    if (top < 0) {
        outer.setScrollEnabled(true);
        moveToolbarToPositionY(0);
        record();
        return;
    }
    if (top > head) {
        outer.setScrollEnabled(true);
        moveToolbarToPositionY(head);
        record();
        return;
    }
    if (top == 0) {
        outer.setScrollEnabled(false);
        // Collapsed, the list scrolls its own content while y > 0, or when it settles back to 0
        // from a pull. Pulled past its top, from 0 to -5, it falls through and the bar moves down
        // by 5.
        if (isList && (y > 0 || (y == 0 && dy > 0))) {
            record();
            return;
        }
    } else if (top == head) {
        detailView.setDisplayFullContentView(false);
        outer.setScrollEnabled(true);
        if (isList) {
            // Open, a list pulled below its top is held at 0, so it doesn't stretch inside the tab
            // area.
            if (y < 0) {
                scrollView.setContentOffset({ 0, 0 });
                record();
                return;
            }
            if (dy < 0) {
                record();
                return;
            }
        } else if (y < 0 || (y == 0 && dy < 0)) {
            // The outer view keeps a pull below 0 for itself, which is the pull to refresh.
            record();
            return;
        }
    }

    // From here on only a finger moves the bar; a list slowing down or springing back leaves it
    // alone.
    if (!scrollView.isDragging())
        return;
    // Open with a head of 163, a list going from 0 to 10 gives a dy of 10 and a bar at 153, and
    // the list goes back to 0. The clamp stops a fast step at 0 or at the head's height.
    double newTop = std::clamp(top - dy, 0.0, head);
    moveToolbarToPositionY(newTop);
    scrollView.setContentOffset(m_beginDragging);
    record();
}

// Snaps as soon as the finger lifts, whether or not the list goes on by itself.
void RaceDetailViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool)
{
    if (movesHead(scrollView))
        scrollViewMagnetism(scrollView);
}

// Tells whether the bar should end collapsed. Each starting state has its own threshold, a share
// of the head's height, and a distance exactly on it changes nothing: collapsed stays collapsed,
// open stays open.
bool RaceDetailViewController::snapsCollapsed(double distance, double headHeight, bool collapsed)
{
    if (collapsed)
        return !(distance > OpenThreshold * headHeight);
    return !(distance >= CollapseThreshold * headHeight);
}

void RaceDetailViewController::scrollViewMagnetism(kit::ScrollView& scrollView)
{
    auto& detailView = raceDetailView();
    const double head = detailView.summaryView()->getHeaderViewHeight();
    // The uncovered part of the head less the scroll offset. With the bar at 0 and a list at 50 it
    // is -50; with the bar at 163 and the outer view pulled to -60 it is 223, more than the head.
    // Neither case is snapped.
    const double distance = detailView.toolbar()->frame().minY() - scrollView.contentOffset().y;
    if (distance == 0) {
        detailView.setDisplayFullContentView(true);
        return;
    }
    if (distance == head) {
        detailView.setDisplayFullContentView(false);
        return;
    }
    if (distance < 0 || distance > head)
        return;
    bool collapse = snapsCollapsed(distance, head, detailView.displayFullContentView());
    std::weak_ptr<RaceDetailViewController> weakSelf = sharedAs<RaceDetailViewController>();
    detailView.setDisplayFullContentView(
        collapse,
        [weakSelf](double height) {
            auto screen = weakSelf.lock();
            if (auto* tab = screen ? screen->currentTabView() : nullptr)
                ViewPosition::resizeToHeight(*tab, height);
        },
        true,
        [weakSelf] {
            if (auto screen = weakSelf.lock())
                screen->raceDetailView().setNeedsLayout();
        });
}

// In a view 600 high, a bar moved to 100 ends at 138 and leaves the area and its tab 462. The
// stored flag is left alone, so a layout in mid-drag takes the bar to that flag's end position.
void RaceDetailViewController::moveToolbarToPositionY(double y)
{
    auto& detailView = raceDetailView();
    auto& toolbar = *detailView.toolbar();
    ViewPosition::moveOriginToPointY(toolbar, y);
    auto& area = *detailView.bottomContentView();
    const double barBottom = toolbar.frame().maxY();
    area.setFrame({ area.frame().minX(), barBottom, area.frame().width(), detailView.bounds().height() - barBottom });
    if (auto* tab = currentTabView())
        tab->setFrame(area.bounds());
}
