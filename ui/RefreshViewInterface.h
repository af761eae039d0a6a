#pragma once

#include <memory>

namespace kit {
class ScrollView;
}
class LoadMoreView;
class RefreshView;

// A scroll view that carries the pull-to-refresh header above its content and the load-more
// footer below it (RefreshScrollView, RefreshTableView). The interface keeps the two views and the
// flag that moves them nearer the content; the scroll view adds them in its constructor
// (attachRefreshViews) and places them after its own layout (layoutRefreshViews).
class RefreshViewInterface {
public:
    RefreshViewInterface();
    virtual ~RefreshViewInterface();

    RefreshView& refreshView() const { return *m_refreshView; }
    // The load-more footer.
    LoadMoreView& loadingView() const { return *m_loadingView; }
    bool isMoveRefreshViewToBelow() const { return m_isMoveRefreshViewToBelow; }
    // Stores the flag, passes it to header and footer and asks for a new layout.
    void setIsMoveRefreshViewToBelow(bool);
    // The scroll view itself.
    virtual kit::ScrollView& scrollView() = 0;

protected:
    void attachRefreshViews();
    // Header: (0, −h, W, h), just above the content; footer: W x h at the content's bottom, or at
    // the view's bottom edge when the content is shorter than the view.
    void layoutRefreshViews();

private:
    bool m_isMoveRefreshViewToBelow = false;
    std::shared_ptr<RefreshView> m_refreshView;
    std::shared_ptr<LoadMoreView> m_loadingView;
};
