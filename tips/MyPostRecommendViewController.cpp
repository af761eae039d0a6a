/*
 * Sets up a plain refreshable table on a gray background that reports no rows for any section.
 */
#include "tips/MyPostRecommendViewController.h"

MyPostRecommendViewController::MyPostRecommendViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void MyPostRecommendViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
}

long MyPostRecommendViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return 0;
}

// The null cell relies on the row count staying 0; change both together.
std::shared_ptr<kit::TableViewCell> MyPostRecommendViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return nullptr;
}
