#pragma once

#include "detail/LiveAnalysisView.h"
#include "service/models/ResRaceAnalysis.h"

#include <memory>

// The pre-match forecast panel: the caption column under "race_analysis_start", then a half-time
// column and a full-time column of expected corners and goals (with their spread) over the actual
// ones, and an explanatory text under them. Main thread.
class StartAnalysisView : public LiveAnalysisView {
public:
    explicit StartAnalysisView(const kit::Rect& frame = {});

    // The full-time column (the inherited detailInfoView is the half-time one).
    AnalysisDetailInfoBaseView& detailInfoView1() const { return *m_detailInfoView1; }

    const std::shared_ptr<ResRaceAnalysis>& startAnalysis() const { return m_startAnalysis; }
    void setStartAnalysis(std::shared_ptr<ResRaceAnalysis>);
    const std::shared_ptr<ResScore>& halfScore() const { return m_halfScore; }
    void setHalfScore(std::shared_ptr<ResScore>);
    const std::shared_ptr<ResScore>& endScore() const { return m_endScore; }
    void setEndScore(std::shared_ptr<ResScore>);

    void layoutSubviews() override;

private:
    std::shared_ptr<AnalysisDetailInfoBaseView> m_detailInfoView1 = std::make_shared<AnalysisDetailInfoBaseView>();
    std::shared_ptr<ResRaceAnalysis> m_startAnalysis;
    std::shared_ptr<ResScore> m_halfScore;
    std::shared_ptr<ResScore> m_endScore;
};
