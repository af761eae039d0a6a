#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/View.h"

#include <memory>

// The row of three quick-filter buttons above the live list (focus, corner line, favourites),
// side by side with a hairline on each seam. Its owner wires the buttons and sets their selected
// states. Main thread.
class RaceTableHeaderView : public kit::View {
public:
    static constexpr double ButtonY = 7.5;
    static constexpr double ButtonHeight = 33;

    // As large as the key window's bounds.
    RaceTableHeaderView();
    explicit RaceTableHeaderView(const kit::Rect& frame);

    const std::shared_ptr<kit::Button>& leftButton() const { return m_leftButton; }
    const std::shared_ptr<kit::Button>& middleButton() const { return m_middleButton; }
    const std::shared_ptr<kit::Button>& rightButton() const { return m_rightButton; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }
    const std::shared_ptr<kit::View>& lineView1() const { return m_lineView1; }

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<kit::Button> m_leftButton;
    std::shared_ptr<kit::Button> m_middleButton;
    std::shared_ptr<kit::Button> m_rightButton;
    std::shared_ptr<kit::View> m_lineView;
    std::shared_ptr<kit::View> m_lineView1;
};
