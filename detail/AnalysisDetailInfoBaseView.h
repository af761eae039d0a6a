#pragma once

#include "detail/AnalysisBackgroundBaseView.h"
#include "kit/ui/ImageView.h"

#include <memory>

// An analysis panel split into a corners half (left) and a goals half (right): a corner and a ball
// picture in the caption strip, a predicted value in row 1 and an actual one in row 2 of each half,
// centred; a hairline along the left edge and, once setIsDashLine has been called, a separator
// between the halves (dashed or plain). Main thread.
class AnalysisDetailInfoBaseView : public AnalysisBackgroundBaseView {
public:
    explicit AnalysisDetailInfoBaseView(const kit::Rect& frame = {});

    kit::ImageView& cornerImageView() const { return *m_cornerImageView; }
    kit::ImageView& scoreImageView() const { return *m_scoreImageView; }
    kit::Label& cornerAnalysisLabel() const { return *m_cornerAnalysisLabel; }
    kit::Label& scoreAnalysisLabel() const { return *m_scoreAnalysisLabel; }
    kit::Label& cornerActualLabel() const { return *m_cornerActualLabel; }
    kit::Label& scoreActualLabel() const { return *m_scoreActualLabel; }
    kit::View& lineView1() const { return *m_lineView1; }
    // The separator between the halves; none until setIsDashLine.
    const std::shared_ptr<kit::View>& lineView2() const { return m_lineView2; }

    bool isDashLine() const { return m_isDashLine; }
    // Replaces the separator between the halves with a dashed picture (true) or a plain hairline.
    void setIsDashLine(bool);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_cornerImageView = std::make_shared<kit::ImageView>();
    std::shared_ptr<kit::ImageView> m_scoreImageView = std::make_shared<kit::ImageView>();
    std::shared_ptr<kit::Label> m_cornerAnalysisLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::Label> m_scoreAnalysisLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::Label> m_cornerActualLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::Label> m_scoreActualLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::View> m_lineView1 = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_lineView2;
    bool m_isDashLine = false;
};
