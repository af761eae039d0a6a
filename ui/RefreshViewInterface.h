#pragma once

namespace kit {
class ScrollView;
}
class LoadMoreView;
class RefreshView;

// A scroll view that carries the pull-to-refresh header above its content and the load-more
// footer below it (RefreshScrollView, RefreshTableView).
class RefreshViewInterface {
public:
    virtual ~RefreshViewInterface() = default;

    virtual RefreshView& refreshView() const = 0;
    // The load-more footer.
    virtual LoadMoreView& loadingView() const = 0;
    virtual bool isMoveRefreshViewToBelow() const = 0;
    // Stores the flag, passes it to header and footer and asks for a new layout.
    virtual void setIsMoveRefreshViewToBelow(bool) = 0;
    // The scroll view itself.
    virtual kit::ScrollView& scrollView() = 0;

protected:
    // Header: (0, −h, W, h), just above the content; footer: W x h at the content's bottom, or at
    // the view's bottom edge when the content is shorter than the view.
    void layoutRefreshViews();
};
