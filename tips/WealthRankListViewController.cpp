/*
 * Plugs the wealth figures into the inherited ranking list by overriding its steps for request,
 * cell class, header and row content.
 */
#include "tips/WealthRankListViewController.h"

#include "service/models/ResUser.h"
#include "service/models/ResWealthList.h"
#include "service/requests/ReqWealthRankList.h"
#include "tips/RankListWealthCell.h"
#include "tips/RankWealthCellView.h"
#include "tips/RankWealthSectionHeaderView.h"

std::shared_ptr<kit::HttpOperation> WealthRankListViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    return issue<ReqWealthRankList, ResWealthList>(std::make_shared<ReqWealthRankList>(), page, std::move(completion));
}

void WealthRankListViewController::registerCells()
{
    PrefessionalRankListViewController::registerCells();
    // Registered under the same identifier that cellIdentifier() returns; the two must stay equal
    // for rows to get this cell.
    tableView().registerClass<RankListWealthCell>(WealthCellIdentifier);
}

std::shared_ptr<kit::View> WealthRankListViewController::makeSectionHeader() const
{
    return std::make_shared<RankWealthSectionHeaderView>();
}

void WealthRankListViewController::fillFigures(RankListCellBaseView& content, const ResUser& user) const
{
    // Content of another type is left untouched, and a user without a coin count shows "0".
    if (auto* wealth = dynamic_cast<RankWealthCellView*>(&content))
        wealth->setCoinCount(user.coinCount().value_or("0"));
}
