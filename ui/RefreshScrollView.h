#pragma once

#include "kit/ui/ScrollView.h"
#include "ui/RefreshViewInterface.h"

// A scroll view with the pull-to-refresh header and the load-more footer; it always bounces
// vertically, so a short content can be pulled too.
class RefreshScrollView : public kit::ScrollView, public RefreshViewInterface {
public:
    explicit RefreshScrollView(const kit::Rect& frame = {});

    kit::ScrollView& scrollView() override { return *this; }
    void layoutSubviews() override;
};
