#pragma once

#include "ui/RefreshStatusView.h"

// The pull-to-refresh header, just above the content. Its ring is hidden until its status first
// changes: it then shows, spinning while busy and still (its last progress) otherwise.
class RefreshView : public RefreshStatusView {
public:
    explicit RefreshView(const kit::Rect& frame = {});

protected:
    void statusDidChange(int32_t from, int32_t to) override;
    double ringTop(double height) const override;
};
