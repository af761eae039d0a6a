#include "tips/MyPostRecommendViewController.h"

#include "service/NetworkManager.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqMyPostRecommendList.h"
#include "tips/MyRecommendTableViewCell.h"
#include "tips/TipsNavigation.h"

void MyPostRecommendViewController::viewDidLoad()
{
    RecommendGroupsViewController::viewDidLoad();
    setupUserInfo();
}

void MyPostRecommendViewController::registerCell()
{
    tableView().registerClass<MyRecommendTableViewCell>(CellIdentifier);
}

std::shared_ptr<ReqMyPostRecommendList> MyPostRecommendViewController::makeRequest() const
{
    return std::make_shared<ReqMyPostRecommendList>();
}

void MyPostRecommendViewController::setupUserInfo()
{
    const auto& session = NetworkManager::manager().session();
    if (!session)
        return;
    auto user = std::make_shared<ResUser>();
    user->setUserId(session->userId());
    user->setUserName(session->userName());
    user->setPhoto(session->photo());
    m_user = std::move(user);
}

void MyPostRecommendViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    auto tip = tipAt(indexPath);
    auto* navigation = navigationController();
    if (!tip || !navigation)
        return;
    tip->setOwner(m_user);
    TipsNavigation::openRecommendDetail(*navigation, tip);
}
