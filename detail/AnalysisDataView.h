#pragma once

#include "detail/HeaderView.h"
#include "detail/LiveAnalysisView.h"
#include "detail/StartAnalysisView.h"

#include <memory>

// The goals and corners forecast of the match analysis, under "analysis_data": the pre-match panel,
// and 5 points below it the in-play panel while the detail has in-play expectations. Main thread.
class AnalysisDataView : public HeaderView {
public:
    static constexpr double Gap = 5;

    explicit AnalysisDataView(const kit::Rect& frame = {});

    StartAnalysisView& startAnalysisView() const { return *m_startAnalysisView; }
    LiveAnalysisView& liveAnalysisView() const { return *m_liveAnalysisView; }

    bool hasLiveAnalysis() const { return m_hasLiveAnalysis; }
    // Shows the in-play panel exactly when true.
    void setHasLiveAnalysis(bool);

    double getContentViewHeight() const override;

    void layoutSubviews() override;

private:
    std::shared_ptr<StartAnalysisView> m_startAnalysisView = std::make_shared<StartAnalysisView>();
    std::shared_ptr<LiveAnalysisView> m_liveAnalysisView = std::make_shared<LiveAnalysisView>();
    bool m_hasLiveAnalysis = false;
};
