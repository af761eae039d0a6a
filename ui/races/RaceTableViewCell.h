#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "service/models/ResEventsGraph.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/races/RaceTableCellEventGraphView.h"
#include "ui/races/RaceTableViewCellDelegate.h"

#include <memory>

struct RaceRowContent;

// The row in which every match list shows a match: status, score and corner columns, the two team
// names with their card badges, the opening-odds line, the live-odds line or the start time, the
// event time-line bar and a star that makes the match a favourite (on a finished match, an arrow
// instead). The row is passive: the list gives it the match's content (RaceRowContent, made from
// the match and the list's options) on every fill; the row lays out, draws the focus level as the
// star's image and routes a star tap through the login gate to its delegate. A text too long for
// its place is cut with an ellipsis: a name before the odds column, a right-hand line (odds, start
// time) before the star or, on a finished row, the arrow.
//
// Rows of a section look like one white card: every row but the last has a white background and a
// hairline at its bottom; the last shows a background picture with rounded lower corners.
// Main thread.
class RaceTableViewCell : public kit::TableViewCell {
public:
    static constexpr double RowHeight = 55;

    RaceTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

    // Shows the content: every text, colour and flag of it, all at once (a reused row keeps
    // nothing of the match it showed before), then asks for a new layout.
    void setContent(const RaceRowContent&);

    std::shared_ptr<RaceTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RaceTableViewCellDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isLastRow() const { return m_isLastRow; }
    // The last row shows the rounded background picture instead of the white one and the hairline.
    void setIsLastRow(bool);
    bool isLiveRace() const { return m_isLiveRace; }
    // A live row shows the live-odds line where others show the start time (next layout).
    void setIsLiveRace(bool isLiveRace) { m_isLiveRace = isLiveRace; }
    bool isFinished() const { return m_isFinished; }
    // A finished row shows the arrow where the star was.
    void setIsFinished(bool);
    long focusRate() const { return m_focusRate; }
    // The star's images for the level: grey below 1, else the level's own (none when the level has
    // no image). The number is never shown as text.
    void setFocusRate(long);
    const std::shared_ptr<ResEventsGraph>& eventsGraph() const { return m_eventsGraph; }
    // Handed to the bar; the next layout shows the bar with a time-line and hides it without one.
    void setEventsGraph(std::shared_ptr<ResEventsGraph>);

    // The star's action: reports "race_fav_click", then without a session opens the login screen,
    // else tells the delegate.
    void addFavClick(kit::Control*);

    void layoutSubviews() override;

    const std::shared_ptr<kit::View>& whiteBackgroundView() const { return m_whiteBackgroundView; }
    const std::shared_ptr<kit::ImageView>& roundCornerBackgroundView() const { return m_roundCornerBackgroundView; }
    const std::shared_ptr<kit::View>& statusContentView() const { return m_statusContentView; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return m_statusLabel; }
    const std::shared_ptr<kit::View>& scoreContentView() const { return m_scoreContentView; }
    const std::shared_ptr<kit::ImageView>& scoreImageView() const { return m_scoreImageView; }
    const std::shared_ptr<kit::Label>& hostScoreLabel() const { return m_hostScoreLabel; }
    const std::shared_ptr<kit::Label>& guestScoreLabel() const { return m_guestScoreLabel; }
    const std::shared_ptr<kit::View>& scoreLineView() const { return m_scoreLineView; }
    const std::shared_ptr<kit::View>& cornerContentView() const { return m_cornerContentView; }
    const std::shared_ptr<kit::ImageView>& cornerImageView() const { return m_cornerImageView; }
    const std::shared_ptr<kit::Label>& hostCornerLabel() const { return m_hostCornerLabel; }
    const std::shared_ptr<kit::Label>& guestCornerLabel() const { return m_guestCornerLabel; }
    const std::shared_ptr<kit::View>& cornerLineView() const { return m_cornerLineView; }
    const std::shared_ptr<kit::View>& otherInfoContentView() const { return m_otherInfoContentView; }
    const std::shared_ptr<kit::Label>& hostNameLabel() const { return m_hostNameLabel; }
    const std::shared_ptr<kit::Label>& guestNameLabel() const { return m_guestNameLabel; }
    const std::shared_ptr<kit::Label>& hostYellowCardLabel() const { return m_hostYellowCardLabel; }
    const std::shared_ptr<kit::Label>& guestYellowCardLabel() const { return m_guestYellowCardLabel; }
    const std::shared_ptr<kit::Label>& hostRedCardLabel() const { return m_hostRedCardLabel; }
    const std::shared_ptr<kit::Label>& guestRedCardLabel() const { return m_guestRedCardLabel; }
    const std::shared_ptr<kit::Label>& startPanKouLabel() const { return m_startPanKouLabel; }
    const std::shared_ptr<kit::Label>& livePanKouLabel() const { return m_livePanKouLabel; }
    const std::shared_ptr<kit::Label>& startTimeLabel() const { return m_startTimeLabel; }
    const std::shared_ptr<kit::ImageView>& arrowImageView() const { return m_arrowImageView; }
    const std::shared_ptr<kit::View>& otherInfoLineView() const { return m_otherInfoLineView; }
    const std::shared_ptr<LargeClickZoneButton>& addFavButton() const { return m_addFavButton; }
    const std::shared_ptr<kit::Label>& focusLabel() const { return m_focusLabel; }
    const std::shared_ptr<RaceTableCellEventGraphView>& eventGraphView() const { return m_eventGraphView; }
    const std::shared_ptr<kit::View>& bottomLineView() const { return m_bottomLineView; }

protected:
    // The two steps of the layout a row kind may change.
    virtual void layoutStatusContentView();
    virtual void layoutOtherInfoContentView();
    // Where the info column starts: the corner column's right edge.
    virtual double otherInfoContentX() const;

private:
    void initializator();

    std::weak_ptr<RaceTableViewCellDelegate> m_delegate;
    bool m_isLastRow = false;
    bool m_isLiveRace = false;
    bool m_isFinished = false;
    long m_focusRate = 0;
    std::shared_ptr<ResEventsGraph> m_eventsGraph;

    std::shared_ptr<kit::View> m_whiteBackgroundView;
    std::shared_ptr<kit::ImageView> m_roundCornerBackgroundView;
    std::shared_ptr<kit::View> m_statusContentView;
    std::shared_ptr<kit::Label> m_statusLabel;
    std::shared_ptr<kit::View> m_scoreContentView;
    std::shared_ptr<kit::ImageView> m_scoreImageView;
    std::shared_ptr<kit::Label> m_hostScoreLabel;
    std::shared_ptr<kit::Label> m_guestScoreLabel;
    std::shared_ptr<kit::View> m_scoreLineView;
    std::shared_ptr<kit::View> m_cornerContentView;
    std::shared_ptr<kit::ImageView> m_cornerImageView;
    std::shared_ptr<kit::Label> m_hostCornerLabel;
    std::shared_ptr<kit::Label> m_guestCornerLabel;
    std::shared_ptr<kit::View> m_cornerLineView;
    std::shared_ptr<kit::View> m_otherInfoContentView;
    std::shared_ptr<kit::Label> m_hostNameLabel;
    std::shared_ptr<kit::Label> m_guestNameLabel;
    std::shared_ptr<kit::Label> m_hostYellowCardLabel;
    std::shared_ptr<kit::Label> m_guestYellowCardLabel;
    std::shared_ptr<kit::Label> m_hostRedCardLabel;
    std::shared_ptr<kit::Label> m_guestRedCardLabel;
    std::shared_ptr<kit::Label> m_startPanKouLabel;
    std::shared_ptr<kit::Label> m_livePanKouLabel;
    std::shared_ptr<kit::Label> m_startTimeLabel;
    std::shared_ptr<kit::ImageView> m_arrowImageView;
    std::shared_ptr<kit::View> m_otherInfoLineView;
    std::shared_ptr<LargeClickZoneButton> m_addFavButton;
    std::shared_ptr<kit::Label> m_focusLabel;
    std::shared_ptr<RaceTableCellEventGraphView> m_eventGraphView;
    std::shared_ptr<kit::View> m_bottomLineView;
};
