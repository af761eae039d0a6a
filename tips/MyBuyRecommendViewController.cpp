#include "tips/MyBuyRecommendViewController.h"

#include "service/requests/ReqMyBuyRecommendList.h"
#include "tips/MyRecommendBuyTableViewCell.h"
#include "tips/TipsNavigation.h"

void MyBuyRecommendViewController::registerCell()
{
    tableView().registerClass<MyRecommendBuyTableViewCell>(CellIdentifier);
}

std::shared_ptr<ReqMyPostRecommendList> MyBuyRecommendViewController::makeRequest() const
{
    return std::make_shared<ReqMyBuyRecommendList>();
}

void MyBuyRecommendViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    auto tip = tipAt(indexPath);
    if (auto* navigation = navigationController(); tip && navigation)
        TipsNavigation::openRecommendDetail(*navigation, tip);
}
