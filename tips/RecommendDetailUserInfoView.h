#pragma once

#include "tips/HeaderFooterBaseView.h"
#include "tips/UserInfoVIew.h"

#include "kit/ui/ImageView.h"

class ResRecommendDetail;

// The tipster row at the top of the tip detail: the author's avatar and name, and a disclosure
// arrow the screen shows when the row may be tapped. No caption strip; 50 points of content. A tip
// without an author shows the built-in avatar and no name. Main thread.
class RecommendDetailUserInfoView : public HeaderFooterBaseView {
public:
    RecommendDetailUserInfoView();

    const std::shared_ptr<UserInfoVIew>& userInfo() const { return m_userInfo; }
    const std::shared_ptr<kit::ImageView>& iamgeView() const { return m_iamgeView; }
    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    std::shared_ptr<UserInfoVIew> m_userInfo;
    std::shared_ptr<kit::ImageView> m_iamgeView;
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
};
