#pragma once

#include "detail/AnalysisBackgroundBaseView.h"

#include <memory>

// The caption column left of the analysis panels: "race_analysis" in row 1 and "race_actual" in
// row 2, centred. Main thread.
class AnalysisLeftNameView : public AnalysisBackgroundBaseView {
public:
    explicit AnalysisLeftNameView(const kit::Rect& frame = {});

    kit::Label& analysisLabel() const { return *m_analysisLabel; }
    kit::Label& actualLabel() const { return *m_actualLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_analysisLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::Label> m_actualLabel = std::make_shared<kit::Label>();
};
