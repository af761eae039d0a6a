#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/ScrollView.h"

#include <memory>

class RecommendDetailPanKouView;
class RecommendDetailRaceResultView;
class RecommendDetailReasonView;
class RecommendDetailUserInfoView;
class ResRecommendDetail;
class SubmitRecommendHeaderView;

// The scrolling page of the tip detail: the tipster row, the match header, the score and corners
// panel (only for a settled, not void tip), the market rows and the reason (only when there is
// one), stacked at the page's width, with the result stamp over the right end of the match header.
// Main thread.
class RecommendDetailView : public kit::ScrollView {
public:
    static constexpr long NotSettled = -100;
    static constexpr long Void = -50;

    RecommendDetailView();

    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    // Hands the tip to every section and picks the stamp.
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);

    const std::shared_ptr<RecommendDetailUserInfoView>& userInfoView() const { return m_userInfoView; }
    const std::shared_ptr<SubmitRecommendHeaderView>& raceInfoView() const { return m_raceInfoView; }
    const std::shared_ptr<RecommendDetailRaceResultView>& raceResultView() const { return m_raceResultView; }
    const std::shared_ptr<RecommendDetailPanKouView>& yanzhuView() const { return m_yanzhuView; }
    const std::shared_ptr<RecommendDetailReasonView>& reasonView() const { return m_reasonView; }
    const std::shared_ptr<kit::ImageView>& resultImageView() const { return m_resultImageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
    std::shared_ptr<RecommendDetailUserInfoView> m_userInfoView;
    std::shared_ptr<SubmitRecommendHeaderView> m_raceInfoView;
    std::shared_ptr<RecommendDetailRaceResultView> m_raceResultView;
    std::shared_ptr<RecommendDetailPanKouView> m_yanzhuView;
    std::shared_ptr<RecommendDetailReasonView> m_reasonView;
    std::shared_ptr<kit::ImageView> m_resultImageView;
};
