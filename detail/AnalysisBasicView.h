#pragma once

#include "detail/AnalysisFocusRateHistoryView.h"
#include "detail/AnalysisHistoryAttackDataView.h"
#include "detail/HeaderView.h"
#include "detail/LatestRaceResultView.h"

#include <memory>

// The first block of the match analysis, under "analysis_basic": the recent results of both teams,
// 5 points below them the tag rates, and 5 points below those the average attack figures of past
// matches while the detail has them. Main thread.
class AnalysisBasicView : public HeaderView {
public:
    static constexpr double Gap = 5;

    explicit AnalysisBasicView(const kit::Rect& frame = {});

    LatestRaceResultView& latestRaceResultView() const { return *m_latestRaceResultView; }
    AnalysisFocusRateHistoryView& focusRateHistoryView() const { return *m_focusRateHistoryView; }
    AnalysisHistoryAttackDataView& historyAttackDataView() const { return *m_historyAttackDataView; }

    bool hasHistoryAttack() const { return m_hasHistoryAttack; }
    // Shows the attack figures exactly when true.
    void setHasHistoryAttack(bool);

    double getContentViewHeight() const override;

    void layoutSubviews() override;

private:
    std::shared_ptr<LatestRaceResultView> m_latestRaceResultView = std::make_shared<LatestRaceResultView>();
    std::shared_ptr<AnalysisFocusRateHistoryView> m_focusRateHistoryView = std::make_shared<AnalysisFocusRateHistoryView>();
    std::shared_ptr<AnalysisHistoryAttackDataView> m_historyAttackDataView = std::make_shared<AnalysisHistoryAttackDataView>();
    bool m_hasHistoryAttack = false;
};
