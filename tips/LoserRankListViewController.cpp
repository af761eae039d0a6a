/*
 * Swaps only the request type and passes on the chosen index; paging and completion go through the
 * inherited issue, which is given ResRankList for the answer.
 */
#include "tips/LoserRankListViewController.h"

#include "service/models/ResRankList.h"
#include "service/requests/ReqLoserRankList.h"

std::shared_ptr<kit::HttpOperation> LoserRankListViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqLoserRankList>();
    request->setIndex(chooseIndex());
    return issue<ReqLoserRankList, ResRankList>(request, page, std::move(completion));
}
