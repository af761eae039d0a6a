#pragma once

#include "tips/HeaderFooterBaseView.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

class ResRecommendDetail;

// The score and corners panel of a settled tip's detail: a 3 × 3 grid with a header row (the
// "race_time" caption, the goals icon, the corners icon), the half-time row and the full-time row,
// each value written "host : guest". Main thread.
class RecommendDetailRaceResultView : public HeaderFooterBaseView {
public:
    RecommendDetailRaceResultView();

    const std::shared_ptr<kit::Label>& headerLabel() const { return m_headerLabel; }
    const std::shared_ptr<kit::Label>& analysisLabel() const { return m_analysisLabel; }
    const std::shared_ptr<kit::Label>& actualLabel() const { return m_actualLabel; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }
    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    friend class RecommendDetailRaceResultViewTestApi;

    // Half-time goals and corners, full-time goals and corners.
    const std::shared_ptr<kit::Label>& halfGoalLabel() const { return m_halfGoalLabel; }
    const std::shared_ptr<kit::Label>& halfCornerLabel() const { return m_halfCornerLabel; }
    const std::shared_ptr<kit::Label>& fullGoalLabel() const { return m_fullGoalLabel; }
    const std::shared_ptr<kit::Label>& fullCornerLabel() const { return m_fullCornerLabel; }

    std::shared_ptr<kit::View> m_headerBackground;
    std::shared_ptr<kit::Label> m_headerLabel;
    std::shared_ptr<kit::Label> m_analysisLabel;
    std::shared_ptr<kit::Label> m_actualLabel;
    std::shared_ptr<kit::ImageView> m_goalImageView;
    std::shared_ptr<kit::ImageView> m_cornerImageView;
    std::shared_ptr<kit::Label> m_halfGoalLabel;
    std::shared_ptr<kit::Label> m_halfCornerLabel;
    std::shared_ptr<kit::Label> m_fullGoalLabel;
    std::shared_ptr<kit::Label> m_fullCornerLabel;
    std::shared_ptr<kit::View> m_lineView;
    std::shared_ptr<kit::View> m_rowLineView;
    std::shared_ptr<kit::View> m_columnLineView;
    std::shared_ptr<kit::View> m_middleLineView;
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
};
