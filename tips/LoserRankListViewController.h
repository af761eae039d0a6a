#pragma once

#include "tips/PrefessionalRankListViewController.h"

// The losers' ranking of a period: the professional list on "paihang/mingdeng". Main thread.
class LoserRankListViewController : public PrefessionalRankListViewController {
protected:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
};
