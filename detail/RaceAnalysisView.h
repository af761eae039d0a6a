#pragma once

#include "detail/AnalysisBasicView.h"
#include "detail/AnalysisDataView.h"
#include "detail/AnalysisPanKouView.h"
#include "kit/ui/View.h"

#include <memory>

// The match analysis as one tall view: the basic block, the odds block (left out when it has no
// market) and the forecast, 5 points apart on the grey background. Main thread.
class RaceAnalysisView : public kit::View {
public:
    static constexpr double Gap = 5;

    explicit RaceAnalysisView(const kit::Rect& frame = {});

    AnalysisBasicView& basicView() const { return *m_basicView; }
    AnalysisPanKouView& panView() const { return *m_panView; }
    AnalysisDataView& dataView() const { return *m_dataView; }

    // The three blocks and their gaps, laid out or not.
    double getViewHeight() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<AnalysisBasicView> m_basicView = std::make_shared<AnalysisBasicView>();
    std::shared_ptr<AnalysisPanKouView> m_panView = std::make_shared<AnalysisPanKouView>();
    std::shared_ptr<AnalysisDataView> m_dataView = std::make_shared<AnalysisDataView>();
};
