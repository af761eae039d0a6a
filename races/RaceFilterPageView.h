#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {
class Button;
class ScrollView;
}
class IndicatorToolbar;
class MultiButtonSelectView;
class RaceFilterBottomView;

// The view of a filter page: the quick-choice toolbar on top (buttons titled by the given keys,
// indexes in that order), the grid in a scroll view, the bottom bar under it. The league and
// odds-line views (RaceFilterByLeagueView, RaceFilterByPanKouView) differ only in their buttons
// and grid. Main thread.
class RaceFilterPageView : public kit::View {
public:
    static constexpr double ToolbarHeight = 35;

    RaceFilterPageView(std::shared_ptr<MultiButtonSelectView> selectView, const std::vector<const char*>& titleKeys);

    const std::shared_ptr<IndicatorToolbar>& toolbar() const { return m_toolbar; }
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return m_buttons; }
    const std::shared_ptr<kit::ScrollView>& middleView() const { return m_middleView; }
    const std::shared_ptr<MultiButtonSelectView>& selectView() const { return m_selectView; }
    const std::shared_ptr<RaceFilterBottomView>& bottomView() const { return m_bottomView; }

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<kit::Button>> m_buttons;
    std::shared_ptr<IndicatorToolbar> m_toolbar;
    std::shared_ptr<kit::ScrollView> m_middleView;
    std::shared_ptr<MultiButtonSelectView> m_selectView;
    std::shared_ptr<RaceFilterBottomView> m_bottomView;
};
