#pragma once

#include "tips/PrefessionalRankListViewController.h"

// The wealth ranking: users by coins, no period; rows show the coins with a coin icon. Main thread.
class WealthRankListViewController : public PrefessionalRankListViewController {
public:
    static constexpr const char* WealthCellIdentifier = "WealthRankListCellReuseIdentifier";

protected:
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
    const char* cellIdentifier() const override { return WealthCellIdentifier; }
    void registerCells() override;
    std::shared_ptr<kit::View> makeSectionHeader() const override;
    void fillFigures(RankListCellBaseView&, const ResUser&) const override;
};
