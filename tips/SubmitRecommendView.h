#pragma once

#include "kit/ui/ScrollView.h"

#include <memory>

class ResRaceDetailData;
class SubmitRecommendChargeView;
class SubmitRecommendHeaderView;
class SubmitRecommendPanKouView;
class SubmitRecommendReasonView;
class SubmitRecommendTipsView;

// The tip form's page: the rules row, the match, the market chooser, the charge section and the
// reason, stacked at the heights they report, scrolling when taller than the screen. The charge
// section starts free. Main thread.
class SubmitRecommendView : public kit::ScrollView {
public:
    explicit SubmitRecommendView(const kit::Rect& frame = {});

    SubmitRecommendTipsView& tipsView() const { return *m_tipsView; }
    SubmitRecommendHeaderView& infoHeaderView() const { return *m_infoHeaderView; }
    SubmitRecommendPanKouView& panKouView() const { return *m_panKouView; }
    SubmitRecommendChargeView& chargeView() const { return *m_chargeView; }
    SubmitRecommendReasonView& reasonView() const { return *m_reasonView; }

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Hands the match to the header and the chooser, which starts over.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>);

    void layoutSubviews() override;

private:
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    std::shared_ptr<SubmitRecommendTipsView> m_tipsView;
    std::shared_ptr<SubmitRecommendHeaderView> m_infoHeaderView;
    std::shared_ptr<SubmitRecommendPanKouView> m_panKouView;
    std::shared_ptr<SubmitRecommendChargeView> m_chargeView;
    std::shared_ptr<SubmitRecommendReasonView> m_reasonView;
};
