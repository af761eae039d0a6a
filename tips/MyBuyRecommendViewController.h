#pragma once

#include "tips/RecommendGroupsViewController.h"

// The tips the signed-in user bought ("user/jingcai/buy_list"), the second tab of the user's own
// tips: grouped by match with each tip's author, every pick and result shown; a tap opens the tip,
// a tap on the author that user's profile. Main thread.
class MyBuyRecommendViewController : public RecommendGroupsViewController {
public:
    static constexpr const char* CellIdentifier = "MyBuyRecommendTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "MyBuyRecommendTableSectionHeaderViewCellReuseIdentifier";

    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    const char* emptyTitleKey() const override { return "recommend_no_buy"; }
    const char* cellIdentifier() const override { return CellIdentifier; }
    const char* headerIdentifier() const override { return HeaderIdentifier; }
    void registerCell() override;
    std::shared_ptr<ReqMyPostRecommendList> makeRequest() const override;
    bool isRowDelegate() const override { return true; }
};
