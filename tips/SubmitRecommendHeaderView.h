#pragma once

#include "tips/HeaderFooterBaseView.h"

#include <memory>

namespace kit {
class ImageView;
}
class ResRace;

// The match a tip is on, as the tip form and the tip detail head it: the league, the teams line
// ("host v guest", the " v " in bold red) with an optional disclosure arrow after it, and the
// kick-off, under the caption "race_detail1". Setting the match does not lay the section out; the
// page's next layout pass does. Main thread.
class SubmitRecommendHeaderView : public HeaderFooterBaseView {
public:
    explicit SubmitRecommendHeaderView(const kit::Rect& frame = {});

    kit::Label& leagueLabel() const { return *m_leagueLabel; }
    kit::Label& teamLabel() const { return *m_teamLabel; }
    kit::Label& timeLabel() const { return *m_timeLabel; }
    kit::ImageView& arrowImageView() const { return *m_arrowImageView; }

    const std::shared_ptr<ResRace>& raceDetailData() const { return m_raceDetailData; }
    void setRaceDetailData(std::shared_ptr<ResRace>);
    bool isShowArrow() const { return m_isShowArrow; }
    void setIsShowArrow(bool);
    // The left and right inset of the three lines (15 unless set).
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin);

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    std::shared_ptr<kit::Label> m_leagueLabel;
    std::shared_ptr<kit::Label> m_teamLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::ImageView> m_arrowImageView;
    std::shared_ptr<ResRace> m_raceDetailData;
    bool m_isShowArrow = false;
    double m_leftMargin = 15;
};
