#pragma once

#include "ui/RefreshStatusView.h"

// The load-more footer, just below the content. Its ring spins and shows while busy and hides when
// the footer leaves that status.
class LoadMoreView : public RefreshStatusView {
public:
    explicit LoadMoreView(const kit::Rect& frame = {});

protected:
    void statusDidChange(int32_t from, int32_t to) override;
    double ringTop(double height) const override;
};
