#pragma once

#include "kit/ui/ScrollView.h"
#include "ui/RefreshViewInterface.h"

#include <memory>

// A scroll view with the pull-to-refresh header and the load-more footer; it always bounces
// vertically, so a short content can be pulled too.
class RefreshScrollView : public kit::ScrollView, public RefreshViewInterface {
public:
    explicit RefreshScrollView(const kit::Rect& frame = {});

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
