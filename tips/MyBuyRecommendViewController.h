#pragma once

#include "ui/BaseTableViewRefreshController.h"

// The tips the signed-in user bought, the second tab of the user's own tips. Until the
// tip rows come it holds no rows and loads nothing. Main thread.
class MyBuyRecommendViewController : public BaseTableViewRefreshController {
public:
    MyBuyRecommendViewController();

    void viewDidLoad() override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
};
