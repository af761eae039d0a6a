#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/View.h"
#include "ui/IndicatorToolbar.h"

#include <memory>

// The view of the user's own tips: two tab buttons, posted and bought, over the area holding the
// shown list. Main thread.
class MyRecommendContentView : public kit::View {
public:
    MyRecommendContentView();

    const std::shared_ptr<IndicatorToolbar>& toolbar() const { return m_toolbar; }
    const std::shared_ptr<kit::Button>& myPostRecommendButton() const { return m_myPostRecommendButton; }
    const std::shared_ptr<kit::Button>& myBuyRecommendButton() const { return m_myBuyRecommendButton; }
    const std::shared_ptr<kit::View>& bottomContentView() const { return m_bottomContentView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<IndicatorToolbar> m_toolbar;
    std::shared_ptr<kit::Button> m_myPostRecommendButton;
    std::shared_ptr<kit::Button> m_myBuyRecommendButton;
    std::shared_ptr<kit::View> m_bottomContentView;
};
