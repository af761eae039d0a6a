#pragma once

#include "detail/RaceAttackDataWithQiuQuanView.h"
#include "detail/RaceEventsGraphView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "service/models/ResRaceDetailData.h"

#include <memory>

// The head of the match detail: the team names, the score and the state on the score plate, each
// side's yellow and red cards and corners, the opening odds line, and the kick-off time (or, live,
// the live odds line). A started match adds the time-line bar and the attack statistics (or a note
// that there are none); one not begun shows a note and the tip button instead. Its height follows:
// 139 not begun, 163 started without figures, 66 + the statistics' height with them. Main thread.
class RaceDetailHeadView : public kit::View {
public:
    static constexpr double NotStartedHeight = 139;
    static constexpr double StartedHeight = 163;
    // The upper block and the time-line bar above the statistics.
    static constexpr double StartedTopHeight = 66;

    RaceDetailHeadView();
    explicit RaceDetailHeadView(const kit::Rect& frame);

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the record and fills every element from it.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>);
    double getHeaderViewHeight() const;

    bool isRaceStart() const { return m_isRaceStart; }
    void setIsRaceStart(bool);
    bool isHasAttackData() const { return m_isHasAttackData; }
    void setIsHasAttackData(bool);
    const std::shared_ptr<ResAttack>& attackData() const { return m_attackData; }
    void setAttackData(std::shared_ptr<ResAttack>);
    const kit::Color& scoreLabelColor() const { return m_scoreLabelColor; }
    void setScoreLabelColor(const kit::Color&);

    const std::shared_ptr<kit::View>& topInfoContentView() const { return m_topInfoContentView; }
    const std::shared_ptr<kit::ImageView>& scoreBackgroundImageView() const { return m_scoreBackgroundImageView; }
    const std::shared_ptr<kit::Label>& scoreDashLabel() const { return m_scoreDashLabel; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return m_statusLabel; }
    const std::shared_ptr<kit::Label>& hostScoreLabel() const { return m_hostScoreLabel; }
    const std::shared_ptr<kit::Label>& guestScoreLabel() const { return m_guestScoreLabel; }
    const std::shared_ptr<kit::Label>& hostNameLabel() const { return m_hostNameLabel; }
    const std::shared_ptr<kit::Label>& guestNameLabel() const { return m_guestNameLabel; }
    const std::shared_ptr<kit::ImageView>& hostCornerImageView() const { return m_hostCornerImageView; }
    const std::shared_ptr<kit::ImageView>& guestCornerImageView() const { return m_guestCornerImageView; }
    const std::shared_ptr<kit::Label>& hostCornerLabel() const { return m_hostCornerLabel; }
    const std::shared_ptr<kit::Label>& guestCornerLabel() const { return m_guestCornerLabel; }
    const std::shared_ptr<kit::Label>& hostRedCardLabel() const { return m_hostRedCardLabel; }
    const std::shared_ptr<kit::Label>& hostYellowCardLabel() const { return m_hostYellowCardLabel; }
    const std::shared_ptr<kit::Label>& guestRedCardLabel() const { return m_guestRedCardLabel; }
    const std::shared_ptr<kit::Label>& guestYellowCardLabel() const { return m_guestYellowCardLabel; }
    const std::shared_ptr<kit::Label>& startPanKouLabel() const { return m_startPanKouLabel; }
    const std::shared_ptr<kit::Label>& livePanKouLabel() const { return m_livePanKouLabel; }
    const std::shared_ptr<kit::Label>& startTimeLabel() const { return m_startTimeLabel; }
    const std::shared_ptr<kit::ImageView>& bottomLineView() const { return m_bottomLineView; }
    const std::shared_ptr<RaceEventsGraphView>& eventsGraphView() const { return m_eventsGraphView; }
    const std::shared_ptr<RaceAttackDataWithQiuQuanView>& attackContentView() const { return m_attackContentView; }
    const std::shared_ptr<kit::Label>& infoLabel() const { return m_infoLabel; }
    const std::shared_ptr<kit::Button>& recommendButton() const { return m_recommendButton; }

    void layoutSubviews() override;

private:
    friend class RaceDetailHeadViewTestApi;

    // The live odds line's text for a record: "<live_pankou>：<handicap> / <over-under> / <corner>"
    // from the first snapshot of each market ("-" where there is none).
    static std::string liveOddsLine(const ResRaceDetailData&, bool narrowScreen);

    void initializator();
    void layoutStartedRows(double rowBottom, double margin, double gap);

    std::shared_ptr<kit::View> m_topInfoContentView;
    std::shared_ptr<kit::ImageView> m_scoreBackgroundImageView;
    std::shared_ptr<kit::Label> m_scoreDashLabel;
    std::shared_ptr<kit::Label> m_statusLabel;
    std::shared_ptr<kit::Label> m_hostScoreLabel;
    std::shared_ptr<kit::Label> m_guestScoreLabel;
    std::shared_ptr<kit::Label> m_hostNameLabel;
    std::shared_ptr<kit::Label> m_guestNameLabel;
    std::shared_ptr<kit::ImageView> m_hostCornerImageView;
    std::shared_ptr<kit::ImageView> m_guestCornerImageView;
    std::shared_ptr<kit::Label> m_hostCornerLabel;
    std::shared_ptr<kit::Label> m_guestCornerLabel;
    std::shared_ptr<kit::Label> m_hostRedCardLabel;
    std::shared_ptr<kit::Label> m_hostYellowCardLabel;
    std::shared_ptr<kit::Label> m_guestRedCardLabel;
    std::shared_ptr<kit::Label> m_guestYellowCardLabel;
    std::shared_ptr<kit::Label> m_startPanKouLabel;
    std::shared_ptr<kit::Label> m_livePanKouLabel;
    std::shared_ptr<kit::Label> m_startTimeLabel;
    std::shared_ptr<kit::ImageView> m_bottomLineView;
    std::shared_ptr<RaceEventsGraphView> m_eventsGraphView;
    std::shared_ptr<RaceAttackDataWithQiuQuanView> m_attackContentView;
    std::shared_ptr<kit::Label> m_infoLabel;
    std::shared_ptr<kit::Button> m_recommendButton;
    std::shared_ptr<ResAttack> m_attackData;
    bool m_isRaceStart = false;
    kit::Color m_scoreLabelColor;
    bool m_isHasAttackData = false;
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
};
