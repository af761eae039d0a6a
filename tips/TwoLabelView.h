#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// A row of two texts: one at the left edge, one at the right, both centred vertically. Main thread.
class TwoLabelView : public kit::View {
public:
    TwoLabelView();

    const std::shared_ptr<kit::Label>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return m_rightLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_leftLabel;
    std::shared_ptr<kit::Label> m_rightLabel;
};
