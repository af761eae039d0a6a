/*
 * Adapts the inherited tips list to another user: it supplies the request and the status of a row,
 * and sends row taps to a buy flow. That flow is created on the first tap and then kept; it
 * reaches back into the list through hooks to look up a tip, open one or reload the table.
 */
#include "tips/UserRecommendViewController.h"

#include "kit/ui/NavigationController.h"
#include "service/models/ResRecommendDetail.h"
#include "service/requests/ReqUserRecommendList.h"
#include "tips/RecommendBuyFlow.h"
#include "tips/RecommendDisplayRules.h"
#include "tips/TipsNavigation.h"

void UserRecommendViewController::viewDidLoad()
{
    MyPostRecommendViewController::viewDidLoad();
}

void UserRecommendViewController::viewWillAppear(bool animated)
{
    MyPostRecommendViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

std::shared_ptr<ReqMyPostRecommendList> UserRecommendViewController::makeRequest() const
{
    auto request = std::make_shared<ReqUserRecommendList>();
    // The id is read as each request is made, so it has to be set before the list first loads.
    request->setUserId(m_userId);
    return request;
}

long UserRecommendViewController::rowRaceStatus(const ResRecommendDetail& tip) const
{
    // The row and its tap both take the status from this rule, so what is shown and what is
    // offered agree.
    return RecommendDisplayRules::raceStatusOf(tip);
}

RecommendBuyFlow& UserRecommendViewController::buyFlow()
{
    if (m_buyFlow)
        return *m_buyFlow;
    // The controller owns the flow and the flow owns the hooks, so a strong capture here would
    // form a cycle and keep both alive.
    std::weak_ptr<UserRecommendViewController> weakSelf = sharedAs<UserRecommendViewController>();
    RecommendBuyFlow::Hooks hooks;
    hooks.listedTip = [weakSelf](const std::string& id) {
        auto self = weakSelf.lock();
        return self ? self->tipWithId(id) : nullptr;
    };
    hooks.openDirectly = [weakSelf](const std::shared_ptr<ResRecommendDetail>& tip) {
        auto self = weakSelf.lock();
        auto* navigation = self ? self->navigationController() : nullptr;
        if (!navigation)
            return;
        // Set before opening, because the detail is to show the listed user as the author; the
        // bought-tip hook below passes its tip on as it comes.
        tip->setOwner(self->user());
        TipsNavigation::openRecommendDetail(*navigation, tip);
    };
    hooks.openBought = [weakSelf](const std::shared_ptr<ResRecommendDetail>& tip) {
        auto self = weakSelf.lock();
        if (auto* navigation = self ? self->navigationController() : nullptr)
            TipsNavigation::openRecommendDetail(*navigation, tip);
    };
    hooks.reload = [weakSelf] {
        if (auto self = weakSelf.lock())
            self->reloadTable();
    };
    m_buyFlow = std::make_shared<RecommendBuyFlow>(sharedAs<BaseHudViewController>(), std::move(hooks));
    return *m_buyFlow;
}

void UserRecommendViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    // There may be no tip for the row; the highlight is already cleared by then, and no offer is
    // made.
    auto tip = tipAt(indexPath);
    if (tip)
        buyFlow().offer(tip, RecommendDisplayRules::raceStatusOf(*tip), navigationController());
}
