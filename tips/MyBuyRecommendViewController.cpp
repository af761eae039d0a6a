/*
 * Sets up a plain refreshable table on a gray background that reports no rows for any section.
 */
#include "tips/MyBuyRecommendViewController.h"

MyBuyRecommendViewController::MyBuyRecommendViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void MyBuyRecommendViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
}

long MyBuyRecommendViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return 0;
}

std::shared_ptr<kit::TableViewCell> MyBuyRecommendViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // Goes with the row count of 0; a higher count needs a real cell here.
    return nullptr;
}
