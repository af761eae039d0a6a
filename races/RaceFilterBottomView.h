#pragma once

#include "kit/ui/View.h"

#include <cstdint>
#include <memory>

namespace kit {
class Button;
class Label;
}

// The bottom bar of both filter pages: at the left the "select all" check with its label (the
// tappable `selectView`; the page puts its recognizer there), at the right the number of matches
// hidden, its digits in bold red. Main thread.
class RaceFilterBottomView : public kit::View {
public:
    static constexpr double BarHeight = 50;

    RaceFilterBottomView();

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool);
    int64_t hideCount() const { return m_hideCount; }
    void setHideCount(int64_t);

    const std::shared_ptr<kit::View>& selectView() const { return m_selectView; }
    const std::shared_ptr<kit::Button>& imageButton() const { return m_imageButton; }
    const std::shared_ptr<kit::Label>& allLabel() const { return m_allLabel; }
    const std::shared_ptr<kit::Label>& hideCountLabel() const { return m_hideCountLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_selectView;
    std::shared_ptr<kit::Button> m_imageButton;
    std::shared_ptr<kit::Label> m_allLabel;
    std::shared_ptr<kit::Label> m_hideCountLabel;
    std::shared_ptr<kit::View> m_lineView;
    bool m_isSelected = false;
    int64_t m_hideCount = 0;
};
