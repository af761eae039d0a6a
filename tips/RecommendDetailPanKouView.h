#pragma once

#include "tips/HeaderFooterBaseView.h"
#include "tips/TwoLabelView.h"

class ResRecommendDetail;

// The market rows of the tip detail: the market, the pick (red), the price, and for the tip's
// owner only the stake with what it returned. The pick follows the same rules as the tip rows:
// "need charge" where the viewer may not read it or the service withheld it. Main thread.
class RecommendDetailPanKouView : public HeaderFooterBaseView {
public:
    RecommendDetailPanKouView();

    const std::shared_ptr<TwoLabelView>& typeView() const { return m_typeView; }
    const std::shared_ptr<TwoLabelView>& yazhuView() const { return m_yazhuView; }
    const std::shared_ptr<TwoLabelView>& chargeView() const { return m_chargeView; }
    const std::shared_ptr<TwoLabelView>& yazhuCoinView() const { return m_yazhuCoinView; }
    bool isShowYazhuCoin() const { return m_isShowYazhuCoin; }
    void setIsShowYazhuCoin(bool);
    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    std::shared_ptr<TwoLabelView> m_typeView;
    std::shared_ptr<TwoLabelView> m_yazhuView;
    std::shared_ptr<TwoLabelView> m_chargeView;
    std::shared_ptr<TwoLabelView> m_yazhuCoinView;
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
    bool m_isShowYazhuCoin = false;
};
