#pragma once

#include "detail/RaceDetailHeadView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"
#include "ui/IndicatorToolbar.h"
#include "ui/RefreshScrollView.h"

#include <functional>
#include <memory>
#include <vector>

// The view of the match detail: a pull-to-refresh scroll view holding the head at its top, the
// bar of six tab buttons and, under the bar, the area of the selected tab. The head never moves:
// the bar and the tab area slide up over it (collapsed, displayFullContentView) or rest under it
// (open). A layout puts them at the end position of the stored flag. Main thread.
class RaceDetailView : public kit::View {
public:
    static constexpr double ToolbarHeight = 38;
    static constexpr double AnimationDuration = 0.15;

    RaceDetailView();
    explicit RaceDetailView(const kit::Rect& frame);

    const std::shared_ptr<kit::ImageView>& imageBackgroundView() const { return m_imageBackgroundView; }
    const std::shared_ptr<RefreshScrollView>& contentView() const { return m_contentView; }
    const std::shared_ptr<RaceDetailHeadView>& summaryView() const { return m_summaryView; }
    const std::shared_ptr<IndicatorToolbar>& toolbar() const { return m_toolbar; }
    const std::shared_ptr<kit::Button>& eventsButton() const { return m_eventsButton; }
    const std::shared_ptr<kit::Button>& analysisButton() const { return m_analysisButton; }
    const std::shared_ptr<kit::Button>& recommendButton() const { return m_recommendButton; }
    const std::shared_ptr<kit::Button>& historyButton() const { return m_historyButton; }
    const std::shared_ptr<kit::Button>& commentButton() const { return m_commentButton; }
    const std::shared_ptr<kit::Button>& pankouButton() const { return m_pankouButton; }
    const std::shared_ptr<kit::View>& bottomContentView() const { return m_bottomContentView; }
    const std::shared_ptr<kit::View>& toolBarLineView() const { return m_toolBarLineView; }

    bool displayFullContentView() const { return m_displayFullContentView; }
    // Stores the flag only.
    void setDisplayFullContentView(bool full) { m_displayFullContentView = full; }
    // Moves the bar and the tab area to the end position of `full`: in 0.15 s, calling `animation`
    // with the tab area's new height inside the animation, or at once without calling it; then
    // `completion`. The tab area grows before a collapse and shrinks after an opening.
    void setDisplayFullContentView(bool full, std::function<void(double height)> animation, bool animated, std::function<void()> completion);

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<kit::ImageView> m_imageBackgroundView;
    std::shared_ptr<RefreshScrollView> m_contentView;
    std::shared_ptr<RaceDetailHeadView> m_summaryView;
    std::shared_ptr<IndicatorToolbar> m_toolbar;
    std::shared_ptr<kit::Button> m_eventsButton;
    std::shared_ptr<kit::Button> m_analysisButton;
    std::shared_ptr<kit::Button> m_recommendButton;
    std::shared_ptr<kit::Button> m_historyButton;
    std::shared_ptr<kit::Button> m_commentButton;
    std::shared_ptr<kit::Button> m_pankouButton;
    std::shared_ptr<kit::View> m_bottomContentView;
    std::shared_ptr<kit::View> m_toolBarLineView;
    bool m_displayFullContentView = false;
};
