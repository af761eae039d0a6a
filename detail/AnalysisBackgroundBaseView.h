#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// A panel of the analysis that sets a predicted value above an actual one: a 20-point caption strip
// and two 32-point rows (row 1 "FBFBFC", row 2 grey) with hairlines at the top of each row and at
// the bottom of row 2; 84 points tall whatever its frame. Panels put side by side line up row by
// row. Main thread.
class AnalysisBackgroundBaseView : public kit::View {
public:
    static constexpr double HeaderHeight = 20;
    static constexpr double RowHeight = 32;
    static constexpr double ViewHeight = HeaderHeight + 2 * RowHeight;

    explicit AnalysisBackgroundBaseView(const kit::Rect& frame = {});

    kit::View& headerContentView() const { return *m_headerContentView; }
    kit::Label& headerLabel() const { return *m_headerLabel; }
    kit::View& contentView1() const { return *m_contentView1; }
    kit::View& contentView2() const { return *m_contentView2; }
    kit::View& headerLineView() const { return *m_headerLineView; }
    kit::View& middleLineView() const { return *m_middleLineView; }
    kit::View& buttomLineView() const { return *m_buttomLineView; }

    double getViewHeight() const { return ViewHeight; }

    void layoutSubviews() override;

    // Frames a label at its fitting size, centred in a box `width` wide and `height` high whose
    // left edge is at `left`.
    static void centre(kit::View&, double left, double width, double height);

private:
    std::shared_ptr<kit::View> m_headerContentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::Label> m_headerLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::View> m_contentView1 = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_contentView2 = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_headerLineView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_middleLineView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_buttomLineView = std::make_shared<kit::View>();
};
