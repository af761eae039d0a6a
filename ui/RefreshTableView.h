#pragma once

#include "kit/ui/TableView.h"
#include "ui/RefreshViewInterface.h"

// A table view with the pull-to-refresh header and the load-more footer. An empty table footer
// view keeps separator lines from being drawn below the last row.
class RefreshTableView : public kit::TableView, public RefreshViewInterface {
public:
    explicit RefreshTableView(kit::TableViewStyle = kit::TableViewStyle::Plain);
    RefreshTableView(const kit::Rect& frame, kit::TableViewStyle);

    kit::ScrollView& scrollView() override { return *this; }
    void layoutSubviews() override;
};
