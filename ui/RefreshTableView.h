#pragma once

#include "kit/ui/TableView.h"
#include "ui/RefreshViewInterface.h"

#include <memory>

// A table view with the pull-to-refresh header and the load-more footer. An empty table footer
// view keeps separator lines from being drawn below the last row.
class RefreshTableView : public kit::TableView, public RefreshViewInterface {
public:
    explicit RefreshTableView(kit::TableViewStyle = kit::TableViewStyle::Plain);
    RefreshTableView(const kit::Rect& frame, kit::TableViewStyle);

    RefreshView& refreshView() const override { return *m_refreshView; }
    LoadMoreView& loadingView() const override { return *m_loadingView; }
    bool isMoveRefreshViewToBelow() const override { return m_isMoveRefreshViewToBelow; }
    void setIsMoveRefreshViewToBelow(bool) override;
    kit::ScrollView& scrollView() override { return *this; }

    void layoutSubviews() override;

private:
    bool m_isMoveRefreshViewToBelow = false;
    std::shared_ptr<RefreshView> m_refreshView;
    std::shared_ptr<LoadMoreView> m_loadingView;
};
