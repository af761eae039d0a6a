#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Button;
class ScrollView;
}
class IndicatorToolbar;

// The news tab's view: a two-button bar ("hot_news", "my_follower_news") with a yellow indicator,
// the area under it where the chosen feed shows, and the add-post button floating at the lower
// right over the feed. Main thread.
class NewsContentView : public kit::View {
public:
    explicit NewsContentView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::Button>& hotNewsButton() const { return m_hotNewsButton; }
    const std::shared_ptr<kit::Button>& myFollowerNewsButton() const { return m_myFollowerNewsButton; }
    const std::shared_ptr<IndicatorToolbar>& toolbar() const { return m_toolbar; }
    const std::shared_ptr<kit::Button>& addNewsButton() const { return m_addNewsButton; }
    const std::shared_ptr<kit::ScrollView>& bottomView() const { return m_bottomView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Button> m_hotNewsButton;
    std::shared_ptr<kit::Button> m_myFollowerNewsButton;
    std::shared_ptr<IndicatorToolbar> m_toolbar;
    std::shared_ptr<kit::Button> m_addNewsButton;
    std::shared_ptr<kit::ScrollView> m_bottomView;
};
