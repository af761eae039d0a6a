/*
 * Lists the tips for one match and leads from a row to the tip, through the buying flow where
 * needed. The session steers the screen: setupEmptyView either shows a login prompt or starts a
 * load, and it runs when the view loads, after a photo update and after a logout. Loaded pages go
 * into m_pages, which feeds the table. A tap on a row hands the tip to a RecommendBuyFlow, which
 * reaches back into this list through hooks. Scroll events are also passed on to the host of the
 * tabs.
 */
#include "tips/RaceDetailRecommendViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/requests/ReqRaceRecommendList.h"
#include "tips/RecommendBuyFlow.h"
#include "tips/RecommendTableViewCell.h"
#include "tips/TipsNavigation.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* NoLoginKey = "recommend_no_login_tips";
// The no-tips key holds one control byte (0x10) between its two parts.
constexpr const char NoTipsKey[] = "recommend_empty\x10_title";
constexpr const char* RefreshButtonImage = "empty_refresh_gray_normal";

}

RaceDetailRecommendViewController::RaceDetailRecommendViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(false);
}

void RaceDetailRecommendViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
}

void RaceDetailRecommendViewController::setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host)
{
    m_raceDetailViewController.set(std::move(host));
}

void RaceDetailRecommendViewController::loadDataEmptyView()
{
    // setupEmptyView looks for this very type; with another empty view it would return early and
    // never start the load.
    setDataEmptyView(std::make_shared<EmptyLoginView>());
}

void RaceDetailRecommendViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    setIsMoveRefreshViewToBelow(false);
    tableView().registerClass<RecommendTableViewCell>(CellIdentifier);
    observeNotification(NotificationRefreshRaceRecommendList, [this](const kit::Notification&) {
        // Without a session the notification is ignored, so the login prompt stays as it is.
        if (NetworkManager::manager().session())
            beginRefresh();
    });
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { setupEmptyView(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { didLogout(); });
    // This call also starts the first load when there is a session, so viewDidLoad needs no
    // beginRefresh of its own. It comes after the cell class is registered, so the table is ready
    // for the rows that follow.
    setupEmptyView();
}

void RaceDetailRecommendViewController::setupEmptyView()
{
    auto* empty = dynamic_cast<EmptyLoginView*>(dataEmptyView().get());
    if (!empty)
        return;
    empty->setTitleLabelColor(ColorAdditional::textGrayColor());
    empty->refreshButton().setBackgroundImage(kit::Image::imageNamed(RefreshButtonImage), kit::ControlStateNormal);
    empty->refreshButton().setBackgroundImage(kit::Image::imageNamed(RefreshButtonImage), kit::ControlStateSelected);
    // Signed out, the method ends in this branch, before beginRefresh, so no list is requested.
    if (!NetworkManager::manager().session()) {
        empty->setTitle(kit::localizedString(NoLoginKey));
        empty->setIsShowLoginButton(true);
        empty->setHidden(false);
        return;
    }
    empty->setTitle(kit::localizedString(NoTipsKey));
    empty->setIsShowLoginButton(false);
    // Hidden before the refresh starts, so the no-tips text does not show while it is still
    // unknown whether there are tips.
    empty->setHidden(true);
    beginRefresh();
}

void RaceDetailRecommendViewController::didLogout()
{
    // What the previous user bought is theirs: the list and its readable flags go.
    for (const auto& tip : m_pages.rows())
        tip->setCanView(false);
    // The rows go only after the loop has reset their flags. The records are shared, and a screen
    // opened from here may still hold one, so dropping them from the list alone would leave such a
    // tip marked as readable.
    m_pages.clear();
    if (isViewLoaded()) {
        tableView().reloadData();
        // What appears now depends on the session: the login prompt shows if it is already gone
        // when the notification arrives, otherwise a new load starts.
        setupEmptyView();
    }
}

long RaceDetailRecommendViewController::raceStatus() const
{
    // Without match data the status reads 0, and both the cells and the buying flow receive that
    // value.
    return m_raceDetailData ? m_raceDetailData->raceStatus() : 0;
}

std::shared_ptr<kit::HttpOperation> RaceDetailRecommendViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqRaceRecommendList>();
    request->setPageNumber(page);
    // The request is made even without match data, then with no match id.
    request->setRaceId(m_raceDetailData ? m_raceDetailData->id() : std::nullopt);
    auto load = listLoadHandlers<RaceDetailRecommendViewController, ResRaceRecommendListData>(page, std::move(completion), &RaceDetailRecommendViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void RaceDetailRecommendViewController::didLoadPage(uint64_t page, const ResRaceRecommendListData& data)
{
    const auto& tips = data.recommends();
    // The page number decides how the tips are stored, and the total count goes in with them
    // because canLoading later relies on hasMore.
    m_pages.addPage(page, tips, data.totalCount());
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> RaceDetailRecommendViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> RaceDetailRecommendViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pages.nextPage(), std::move(completion));
}

bool RaceDetailRecommendViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMore();
}

bool RaceDetailRecommendViewController::canRefresh()
{
    return false;
}

bool RaceDetailRecommendViewController::hasData()
{
    return !m_pages.rows().empty();
}

long RaceDetailRecommendViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_pages.rows().empty() ? 0 : 1;
}

long RaceDetailRecommendViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_pages.rows().size());
}

std::shared_ptr<kit::TableViewCell> RaceDetailRecommendViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RecommendTableViewCell>(CellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    if (!cell || row >= m_pages.rows().size())
        return cell;
    // The status belongs to the match and not to the tip, so it is handed to each cell beside the
    // tip's own record.
    cell->recommendView()->setRaceStatus(raceStatus());
    cell->recommendView()->setRecommendDetail(m_pages.rows()[row]);
    cell->setDelegate(std::dynamic_pointer_cast<RecommendTableViewCellDelegate>(sharedAs<RaceDetailRecommendViewController>()));
    cell->setNeedsLayout();
    return cell;
}

double RaceDetailRecommendViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RecommendTableViewCell::RowHeight;
}

// Makes the buying flow on first use and keeps it for later taps. This controller owns the flow
// and the flow owns the hooks, so the hooks hold the controller weakly; a strong capture would
// close a cycle and neither would be freed. Each hook therefore has to cope with a controller that
// is already gone.
RecommendBuyFlow& RaceDetailRecommendViewController::buyFlow()
{
    if (m_buyFlow)
        return *m_buyFlow;
    std::weak_ptr<RaceDetailRecommendViewController> weakSelf = sharedAs<RaceDetailRecommendViewController>();
    RecommendBuyFlow::Hooks hooks;
    hooks.listedTip = [weakSelf](const std::string& id) -> std::shared_ptr<ResRecommendDetail> {
        if (auto self = weakSelf.lock()) {
            // Looks the tip up by id among the rows listed now, since a reload may have replaced
            // the records after the tap. The result is null when the tip is no longer listed.
            for (const auto& tip : self->m_pages.rows()) {
                if (tip->id() == id)
                    return tip;
            }
        }
        return nullptr;
    };
    auto open = [weakSelf](const std::shared_ptr<ResRecommendDetail>& tip) {
        auto self = weakSelf.lock();
        // One test covers both cases in which nothing can be opened: the controller is gone, or it
        // has no navigation controller.
        if (auto* navigation = self ? self->navigationController() : nullptr)
            TipsNavigation::openRecommendDetail(*navigation, tip);
    };
    hooks.openDirectly = open;
    hooks.openBought = open;
    hooks.beforeBuy = [weakSelf](ResRecommendDetail& tip) {
        // The tip handed in may be a record other than the one tapped, for example after a reload,
        // so its match is set here as well as in didSelectRowAtIndexPath.
        if (auto self = weakSelf.lock())
            tip.setRace(self->m_raceDetailData);
    };
    hooks.reload = [weakSelf] {
        // Redraws the rows from the records already held; it does not ask the server again.
        if (auto self = weakSelf.lock())
            self->tableView().reloadData();
    };
    // The hooks are moved into the flow, so all of them must be filled in before this line.
    m_buyFlow = std::make_shared<RecommendBuyFlow>(sharedAs<BaseHudViewController>(), std::move(hooks));
    return *m_buyFlow;
}

void RaceDetailRecommendViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<size_t>(indexPath.row);
    // Guards against an index from before the list shrank or was cleared, as didLogout does.
    if (row >= m_pages.rows().size())
        return;
    const auto& tip = m_pages.rows()[row];
    // The tip is shown with this tab's match, whatever follows.
    tip->setRace(m_raceDetailData);
    // The flow decides what happens next and comes back through its hooks, so this method opens no
    // screen itself.
    buyFlow().offer(tip, raceStatus(), navigationController());
}

void RaceDetailRecommendViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    BaseTableViewRefreshController::scrollViewWillBeginDragging(scrollView);
    // The base handles the event first, then the host gets the same one. The three scroll methods
    // keep this order, so the host follows the drag from its start to its end.
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceDetailRecommendViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    BaseTableViewRefreshController::scrollViewDidScroll(scrollView);
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceDetailRecommendViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    BaseTableViewRefreshController::scrollViewDidEndDragging(scrollView, decelerate);
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}

void RaceDetailRecommendViewController::refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&)
{
    // No reload is asked for here. The list loads when NotificationPhotoDidUpdated runs
    // setupEmptyView with a session present.
    AccountGates::loginGate();
}

void RaceDetailRecommendViewController::recommendTableViewCellDidUserInfoButtonClick(RecommendTableViewCell& cell)
{
    // The row is looked up from the cell at the moment of the tap, because cells are reused and
    // rows can move. A cell no longer in the table, or a row beyond the stored tips, ends the
    // call.
    auto indexPath = tableView().indexPathForCell(&cell);
    if (!indexPath || static_cast<size_t>(indexPath->row) >= m_pages.rows().size())
        return;
    const auto& owner = m_pages.rows()[static_cast<size_t>(indexPath->row)]->owner();
    // A tip without an owner record, or a screen outside a navigation controller, leaves the tap
    // without effect.
    if (auto* navigation = navigationController(); navigation && owner)
        TipsNavigation::openUser(*navigation, owner->userId());
}
