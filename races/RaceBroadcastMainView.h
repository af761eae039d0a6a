#pragma once

#include "kit/ui/View.h"

#include <memory>

// The view of the live scores tab: a light grey page whose one subview holds the shown list.
// Main thread.
class RaceBroadcastMainView : public kit::View {
public:
    RaceBroadcastMainView();

    const std::shared_ptr<kit::View>& bottomContentView() const { return m_bottomContentView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_bottomContentView;
};
