/*
 * Fills the inherited day list with pages of the user's favourites: each load makes a new request
 * for one page, and the handlers built by the base class take its outcome.
 */
#include "races/UserFavedListViewController.h"

#include "kit/base/Localization.h"
#include "service/models/ResMyFavedList.h"
#include "service/requests/ReqUserFavedList.h"

namespace {

constexpr const char* UserFavedListPageNameKey = "my_faved";

}

void UserFavedListViewController::viewDidLoad()
{
    SpecificDateViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(UserFavedListPageNameKey));
    beginFirstRefreshAfterDelay();
}

std::shared_ptr<kit::HttpOperation> UserFavedListViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqUserFavedList>();
    request->setPageNumber(page);
    auto load = racePageHandlers<ResMyFavedList>(page, std::move(completion));
    return request->request(std::move(load.success), std::move(load.failure));
}

RaceRowOptions UserFavedListViewController::rowOptions(const ResRace& race) const
{
    // The base class chooses first, so that only the star rule differs from the day list's rows.
    auto options = SpecificDateViewController::rowOptions(race);
    options.keepsStar = true;
    return options;
}
