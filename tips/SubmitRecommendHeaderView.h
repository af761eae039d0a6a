#pragma once

#include "tips/HeaderFooterBaseView.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

class ResRace;

// The match header of the tip form and the tip detail: the league, the teams with a red " v "
// between them, and the start time, under the "race_detail1" caption; an optional disclosure arrow
// after the teams (the teams line then gives way to it). 85 points of content. Main thread.
class SubmitRecommendHeaderView : public HeaderFooterBaseView {
public:
    SubmitRecommendHeaderView();

    const std::shared_ptr<kit::Label>& leagueLabel() const { return m_leagueLabel; }
    const std::shared_ptr<kit::Label>& teamLabel() const { return m_teamLabel; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<kit::ImageView>& arrowImageView() const { return m_arrowImageView; }
    const std::shared_ptr<ResRace>& raceDetailData() const { return m_raceDetailData; }
    void setRaceDetailData(std::shared_ptr<ResRace>);
    bool isShowArrow() const { return m_isShowArrow; }
    void setIsShowArrow(bool);
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double);

    void doLayout() override;
    double getContentViewHeight() override;

private:
    std::shared_ptr<kit::Label> m_leagueLabel;
    std::shared_ptr<kit::Label> m_teamLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::ImageView> m_arrowImageView;
    std::shared_ptr<ResRace> m_raceDetailData;
    bool m_isShowArrow = false;
    double m_leftMargin = 15;
};
