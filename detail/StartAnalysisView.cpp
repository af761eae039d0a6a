/*
 * Extends the live panel to two columns, using the inherited detail view for half time and a
 * second one for full time. Each setter stores its model and rewrites the matching labels at once,
 * so the setters can be called in any order. layoutSubviews then shares the width between the
 * columns.
 */
#include "detail/StartAnalysisView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"

namespace {

// The key of the explanation holds a control byte of its own.
const std::string StartAnalysisTipsKey = std::string("race") + '\x10' + "_analysis_start_tips";

}

StartAnalysisView::StartAnalysisView(const kit::Rect& frame)
    : LiveAnalysisView(frame)
{
    m_detailInfoView1->setIsDashLine(true);
    addSubview(m_detailInfoView1);
    detailInfoView().setIsDashLine(true);
    leftNameView().headerLabel().setText(kit::localizedString("race_analysis_start"));
    leftNameView().headerLabel().setTextColor(ColorAdditional::analysisGrayColor());
    detailInfoView().headerLabel().setText(kit::localizedString("race_status_ban"));
    m_detailInfoView1->headerLabel().setText(kit::localizedString("race_status_full"));
    tipsLabel().setText(kit::localizedString(StartAnalysisTipsKey));
    // Null runs through the same filling code, so the labels have their no-data texts before the
    // first real values arrive.
    setStartAnalysis(nullptr);
    setHalfScore(nullptr);
    setEndScore(nullptr);
}

// A null forecast is read as an empty ResRaceAnalysis, which spares a check at each getter. One
// forecast fills both columns: the half values go to the inherited one, the end values to the
// second.
void StartAnalysisView::setStartAnalysis(std::shared_ptr<ResRaceAnalysis> startAnalysis)
{
    m_startAnalysis = std::move(startAnalysis);
    const ResRaceAnalysis none;
    const ResRaceAnalysis& before = m_startAnalysis ? *m_startAnalysis : none;
    detailInfoView().cornerAnalysisLabel().setText(expectationText(before.halfCorner(), before.halfCornerOffset()));
    detailInfoView().scoreAnalysisLabel().setText(expectationText(before.halfGoal(), before.halfGoalOffset()));
    m_detailInfoView1->cornerAnalysisLabel().setText(expectationText(before.endCorner(), before.endCornerOffset()));
    m_detailInfoView1->scoreAnalysisLabel().setText(expectationText(before.endGoal(), before.endGoalOffset()));
    detailInfoView().setNeedsLayout();
    m_detailInfoView1->setNeedsLayout();
}

void StartAnalysisView::setHalfScore(std::shared_ptr<ResScore> halfScore)
{
    m_halfScore = std::move(halfScore);
    fillActual(detailInfoView(), m_halfScore.get());
}

void StartAnalysisView::setEndScore(std::shared_ptr<ResScore> endScore)
{
    m_endScore = std::move(endScore);
    fillActual(*m_detailInfoView1, m_endScore.get());
}

void StartAnalysisView::layoutSubviews()
{
    // Runs first so that the frames set below have the last word. If NameWidth were 60, a width of
    // 360 would give two columns of 150, at x 60 and 210.
    LiveAnalysisView::layoutSubviews();
    const double width = bounds().width();
    const double column = (width - NameWidth) / 2;
    detailInfoView().setFrame({ NameWidth, 0, column, detailInfoView().getViewHeight() });
    m_detailInfoView1->setFrame({ NameWidth + column, 0, column, m_detailInfoView1->getViewHeight() });
}
