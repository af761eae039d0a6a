#pragma once

#include "kit/ui/View.h"

#include <memory>

class LabelView;

// A row of four LabelViews with hairline separators after the first three columns and along the
// bottom; the first column is column1Width wide (58 at creation), the other three share the rest.
// The separators lie above the cells. No background of its own.
class FourColumnView : public kit::View {
public:
    explicit FourColumnView(const kit::Rect& frame = {});

    LabelView& columnView1() const { return *m_columnView1; }
    LabelView& columnView2() const { return *m_columnView2; }
    LabelView& columnView3() const { return *m_columnView3; }
    LabelView& columnView4() const { return *m_columnView4; }
    kit::View& vLineView1() const { return *m_vLineView1; }
    kit::View& vLineView2() const { return *m_vLineView2; }
    kit::View& vLineView3() const { return *m_vLineView3; }
    kit::View& hLineView() const { return *m_hLineView; }

    double column1Width() const { return m_column1Width; }
    // Takes effect at the next layout.
    void setColumn1Width(double width);

    void layoutSubviews() override;

private:
    std::shared_ptr<LabelView> m_columnView1;
    std::shared_ptr<LabelView> m_columnView2;
    std::shared_ptr<LabelView> m_columnView3;
    std::shared_ptr<LabelView> m_columnView4;
    std::shared_ptr<kit::View> m_vLineView1;
    std::shared_ptr<kit::View> m_vLineView2;
    std::shared_ptr<kit::View> m_vLineView3;
    std::shared_ptr<kit::View> m_hLineView;
    double m_column1Width = 0;
};
