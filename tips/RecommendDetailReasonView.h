#pragma once

#include "tips/HeaderFooterBaseView.h"

#include "kit/ui/Label.h"

class ResRecommendDetail;

// The tipster's reason in the tip detail, wrapped at the screen's width; the block grows with it.
// Main thread.
class RecommendDetailReasonView : public HeaderFooterBaseView {
public:
    RecommendDetailReasonView();

    const std::shared_ptr<kit::Label>& reasonLabel() const { return m_reasonLabel; }
    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    std::shared_ptr<kit::Label> m_reasonLabel;
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
};
