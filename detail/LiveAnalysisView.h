#pragma once

#include "detail/AnalysisDetailInfoBaseView.h"
#include "detail/AnalysisLeftNameView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "service/models/ResRaceAnalysisLive.h"
#include "service/models/ResScore.h"

#include <memory>
#include <optional>
#include <string>

// The in-play forecast panel: a caption column ("race_analysis" over "race_actual") headed by the
// match state and "race_analysis_live" in red, beside the expected corners and goals with their
// spread over the current (or final) corners and goals, and an explanatory text under both. Each
// setter rewrites its own labels at once. It is as tall as its panel and its wrapped text, before
// any layout too. Main thread.
class LiveAnalysisView : public kit::View {
public:
    static constexpr double NameWidth = 50;
    static constexpr double TipsInset = 10;

    explicit LiveAnalysisView(const kit::Rect& frame = {});

    AnalysisLeftNameView& leftNameView() const { return *m_leftNameView; }
    AnalysisDetailInfoBaseView& detailInfoView() const { return *m_detailInfoView; }
    kit::View& tipsContentView() const { return *m_tipsContentView; }
    kit::Label& tipsLabel() const { return *m_tipsLabel; }
    kit::View& lineView() const { return *m_lineView; }

    const std::optional<std::string>& statusString() const { return m_statusString; }
    void setStatusString(std::optional<std::string>);
    const std::shared_ptr<ResRaceAnalysisLive>& liveAnalysis() const { return m_liveAnalysis; }
    void setLiveAnalysis(std::shared_ptr<ResRaceAnalysisLive>);
    const std::shared_ptr<ResScore>& liveScore() const { return m_liveScore; }
    void setLiveScore(std::shared_ptr<ResScore>);

    // The panel (84) and the explanatory text with its margins, for the screen's width.
    double getViewHeight() const;

    void layoutSubviews() override;

    // An expectation with its spread: one decimal on a 320-point-wide screen, two on wider ones.
    static std::string expectationText(double value, double spread);
    // The actual corners and goals of a score record into a column; "-" in both without one.
    static void fillActual(AnalysisDetailInfoBaseView&, const ResScore*);

protected:
    void doLayout();
    // The explanatory text's size for the screen's width.
    kit::Size tipsSize() const;

private:
    std::shared_ptr<AnalysisLeftNameView> m_leftNameView = std::make_shared<AnalysisLeftNameView>();
    std::shared_ptr<AnalysisDetailInfoBaseView> m_detailInfoView = std::make_shared<AnalysisDetailInfoBaseView>();
    std::shared_ptr<kit::View> m_tipsContentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::Label> m_tipsLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::View> m_lineView = std::make_shared<kit::View>();
    std::optional<std::string> m_statusString;
    std::shared_ptr<ResRaceAnalysisLive> m_liveAnalysis;
    std::shared_ptr<ResScore> m_liveScore;
};
