#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

class ResRecommendDetail;

// The summary of one tip that every tip list draws: the market's picture on the left; the market,
// the pick (or "need charge") and the price stacked on the right; the result in the bottom right
// corner once the match is finished; the posting time, with the author's photo and name when the
// author block shows, in the top right corner. The list hands in the match phase before the tip
// (setRaceStatus, then setRecommendDetail), which fills every text and picture at once, so a
// reused row keeps nothing of its last tip. Main thread.
class RecommendDetailCellView : public kit::View {
public:
    RecommendDetailCellView();

    const std::shared_ptr<kit::View>& leftContentView() const { return m_leftContentView; }
    const std::shared_ptr<kit::ImageView>& typeImageView() const { return m_typeImageView; }
    const std::shared_ptr<kit::View>& rightContentView() const { return m_rightContentView; }
    const std::shared_ptr<kit::Label>& pankouTypeLabel() const { return m_pankouTypeLabel; }
    const std::shared_ptr<kit::Label>& yazhuContentLabel() const { return m_yazhuContentLabel; }
    const std::shared_ptr<kit::Label>& chargeTypeLabel() const { return m_chargeTypeLabel; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    const std::shared_ptr<kit::Label>& resultLabel() const { return m_resultLabel; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<kit::Button>& userInfoClickButton() const { return m_userInfoClickButton; }

    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail>);
    bool isShowUserInfo() const { return m_isShowUserInfo; }
    void setIsShowUserInfo(bool);
    // 1 not begun, 2 live, 3 finished: 3 reveals a charged pick and shows the result.
    long raceStatus() const { return m_raceStatus; }
    void setRaceStatus(long raceStatus) { m_raceStatus = raceStatus; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_leftContentView;
    std::shared_ptr<kit::ImageView> m_typeImageView;
    std::shared_ptr<kit::View> m_rightContentView;
    std::shared_ptr<kit::Label> m_pankouTypeLabel;
    std::shared_ptr<kit::Label> m_yazhuContentLabel;
    std::shared_ptr<kit::Label> m_chargeTypeLabel;
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_resultLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::Button> m_userInfoClickButton;
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
    bool m_isShowUserInfo = false;
    long m_raceStatus = 0;
};
