#pragma once

#include "ui/BaseTableViewRefreshController.h"

// The tips the signed-in user posted, the first tab of the user's own tips. Until the
// tip rows come it holds no rows and loads nothing. Main thread.
class MyPostRecommendViewController : public BaseTableViewRefreshController {
public:
    MyPostRecommendViewController();

    void viewDidLoad() override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
};
