/*
 * Switches on the user info in the inherited row's detail view at construction.
 */
#include "tips/MyRecommendBuyTableViewCell.h"

MyRecommendBuyTableViewCell::MyRecommendBuyTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : MyRecommendTableViewCell(style, std::move(reuseIdentifier))
{
    recommendDetailView()->setIsShowUserInfo(true);
}
