#pragma once

#include "kit/ui/View.h"
#include "ui/FourColumnView.h"
#include "ui/LabelView.h"

#include <memory>

// One table of the odds analysis: a caption cell on the left spanning two rows, and beside it the
// last odds before the match (top row, white) over the first published odds (bottom row,
// "F3F5F6"), each row a label column and three value columns. It holds no data: the odds block
// writes the caption, the values and the trend marks. Main thread.
class AnalysisPanMianView : public kit::View {
public:
    static constexpr double CaptionWidth = 58;
    static constexpr double RowLabelWidth = 44;

    explicit AnalysisPanMianView(const kit::Rect& frame = {});

    LabelView& leftHeaderView() const { return *m_leftHeaderView; }
    FourColumnView& lastView() const { return *m_lastView; }
    FourColumnView& firstView() const { return *m_firstView; }
    kit::View& uplineView() const { return *m_uplineView; }
    kit::View& vlineView() const { return *m_vlineView; }
    kit::View& hlineView() const { return *m_hlineView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LabelView> m_leftHeaderView = std::make_shared<LabelView>();
    std::shared_ptr<FourColumnView> m_lastView = std::make_shared<FourColumnView>();
    std::shared_ptr<FourColumnView> m_firstView = std::make_shared<FourColumnView>();
    std::shared_ptr<kit::View> m_uplineView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_vlineView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_hlineView = std::make_shared<kit::View>();
};
