/*
 * Shows the head of a match's detail: names, score plate, cards, corners and odds lines, and below
 * them either the events graph with attack bars or a note and a button. setRaceDetailData takes a
 * record, sets the two state flags, fills the labels and picks their colours; layoutSubviews then
 * places everything by the started flag, with layoutStartedRows for the row of a started match.
 * The flags also drive getHeaderViewHeight, so the height is to be asked for after the record is
 * set. The score and state labels are children of the plate and use its coordinates.
 */
#include "detail/RaceDetailHeadView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "service/DateHelpers.h"
#include "service/models/OddsLineText.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceRowContent.h"

#include <algorithm>

namespace {

constexpr const char* HeadBackground = "31363C";
constexpr const char* GrayText = "9097A0";
constexpr const char* ScoreYellow = "FFC73A";
constexpr const char* LiveStatusRed = "F91515";
constexpr const char* TipButtonBackground = "098E67";
constexpr const char* ScoreBackgroundImage = "race_detail_score_bg";
constexpr const char* CornerImage = "race_detail_conner";
constexpr const char* BottomLineImage = "race_detail_head_line";
constexpr const char* StartTimePattern = "yyyy/MM/dd HH:mm";
// The slots take the line's label, then the handicap, over/under and corner texts, in the order
// liveOddsLine passes them. The narrow form only drops the spaces round the slashes.
constexpr const char* OddsLineFormat = "%@：%@ / %@ / %@";
constexpr const char* OddsLineFormatNarrow = "%@：%@/%@/%@";

constexpr double ScoreFontSize = 13;
constexpr double StatusFontSize = 10;
constexpr double CornerFontSize = 10;
constexpr double NameFontSize = 12;
constexpr double CardFontSize = 8;
constexpr double OddsFontSize = 9;
constexpr double InfoFontSize = 12;
constexpr double TipButtonFontSize = 12;
constexpr double TipButtonCornerRadius = 2;
constexpr double TipButtonWidth = 85;
constexpr double TipButtonHeight = 27;

// The score sits in the plate's top part; the state's bottom stands above the plate's bottom.
constexpr double ScoreAreaHeight = 22;
constexpr double ScoreDashGap = 5;
constexpr double StatusBottomGap = 4;
constexpr double RaceDetailHeadShortScreenMargin = 5;
constexpr double RaceDetailHeadMargin = 10;
constexpr double NameTop = 5;
constexpr double NameScoreGap = 5;
constexpr double BottomLineGap = 3;
constexpr double RowBottomInset = 5;
constexpr double ShortScreenGap = 3;
constexpr double Gap = 5;
constexpr double CardWidth = 9;
constexpr double CardHeight = 10.5;
constexpr double CornerImageDrop = 0.5;
constexpr double CornerCountGap = 4;
constexpr double EventsGraphHeight = 24;
// The note of a started match without figures is centred in this height under the bar.
constexpr double NoAttackNoteHeight = 97;
constexpr double NotStartedGap = 16;
// The odds lines of a started match keep this far from the score plate.
constexpr double PlateClearance = 2;

std::string countText(unsigned long count)
{
    return kit::format("%lu", { count });
}

// A count of 0 becomes an empty text, which layoutStartedRows takes as the sign to show no badge.
std::string cardText(unsigned long count)
{
    return count == 0 ? std::string() : countText(count);
}

void fit(kit::Label& label)
{
    label.sizeToFit();
}

bool hasText(const kit::Label& label)
{
    return label.text() && !label.text()->empty();
}

}

RaceDetailHeadView::RaceDetailHeadView()
    : RaceDetailHeadView(kit::Rect {})
{
}

RaceDetailHeadView::RaceDetailHeadView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

// Builds the view tree once, for both states of the match; the setters at the end then hide what
// doesn't apply.
void RaceDetailHeadView::initializator()
{
    setBackgroundColor(kit::Color::colorWithHexRGB(HeadBackground));
    m_scoreLabelColor = kit::Color::colorWithHexRGB(GrayText);

    m_topInfoContentView = std::make_shared<kit::View>();
    addSubview(m_topInfoContentView);
    m_scoreBackgroundImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(ScoreBackgroundImage));
    m_topInfoContentView->addSubview(m_scoreBackgroundImageView);

    // The parent is a parameter because the plate's labels must be added to the plate itself,
    // while the others go to the top block or to this view.
    auto label = [](kit::View& parent, double size, const kit::Color& color) {
        auto made = std::make_shared<kit::Label>();
        made->setFont(FontAdditional::defaultFontWithSize(size));
        made->setTextColor(color);
        parent.addSubview(made);
        return made;
    };
    auto white = kit::Color::whiteColor();
    auto gray = kit::Color::colorWithHexRGB(GrayText);
    m_scoreDashLabel = label(*m_scoreBackgroundImageView, ScoreFontSize, m_scoreLabelColor);
    m_scoreDashLabel->setText("-");
    m_hostScoreLabel = label(*m_scoreBackgroundImageView, ScoreFontSize, m_scoreLabelColor);
    m_guestScoreLabel = label(*m_scoreBackgroundImageView, ScoreFontSize, m_scoreLabelColor);
    m_statusLabel = label(*m_scoreBackgroundImageView, StatusFontSize, ColorAdditional::textGreenColor());

    m_hostCornerImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(CornerImage));
    m_guestCornerImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(CornerImage));
    m_topInfoContentView->addSubview(m_hostCornerImageView);
    m_topInfoContentView->addSubview(m_guestCornerImageView);
    m_hostCornerLabel = label(*m_topInfoContentView, CornerFontSize, white);
    m_guestCornerLabel = label(*m_topInfoContentView, CornerFontSize, white);
    m_hostNameLabel = label(*m_topInfoContentView, NameFontSize, white);
    m_hostNameLabel->setLineBreakMode(kit::LineBreakMode::TruncatingMiddle);
    m_guestNameLabel = label(*m_topInfoContentView, NameFontSize, white);
    m_guestNameLabel->setLineBreakMode(kit::LineBreakMode::TruncatingMiddle);
    m_guestNameLabel->setTextAlignment(kit::TextAlignment::Right);

    auto card = [&](const kit::Color& background) {
        auto made = label(*m_topInfoContentView, CardFontSize, white);
        made->setTextAlignment(kit::TextAlignment::Center);
        made->setBackgroundColor(background);
        return made;
    };
    m_hostYellowCardLabel = card(ColorAdditional::backgoundYellowColor());
    m_guestYellowCardLabel = card(ColorAdditional::backgoundYellowColor());
    m_hostRedCardLabel = card(ColorAdditional::backgoundRedColor());
    m_guestRedCardLabel = card(ColorAdditional::backgoundRedColor());

    m_startPanKouLabel = label(*m_topInfoContentView, OddsFontSize, gray);
    m_startPanKouLabel->setLineBreakMode(kit::LineBreakMode::TruncatingTail);
    m_livePanKouLabel = label(*m_topInfoContentView, OddsFontSize, gray);
    m_livePanKouLabel->setLineBreakMode(kit::LineBreakMode::TruncatingTail);
    m_livePanKouLabel->setTextAlignment(kit::TextAlignment::Right);
    m_startTimeLabel = label(*m_topInfoContentView, OddsFontSize, gray);
    m_startTimeLabel->setTextAlignment(kit::TextAlignment::Right);
    m_bottomLineView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(BottomLineImage));
    m_topInfoContentView->addSubview(m_bottomLineView);

    m_eventsGraphView = std::make_shared<RaceEventsGraphView>();
    addSubview(m_eventsGraphView);
    m_attackContentView = std::make_shared<RaceAttackDataWithQiuQuanView>();
    addSubview(m_attackContentView);
    m_infoLabel = label(*this, InfoFontSize, gray);

    m_recommendButton = std::make_shared<kit::Button>();
    m_recommendButton->setTitle(kit::localizedString("race_cai"), kit::ControlStateNormal);
    m_recommendButton->setTitleColor(white, kit::ControlStateNormal);
    m_recommendButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(TipButtonFontSize));
    m_recommendButton->setBackgroundColor(kit::Color::colorWithHexRGB(TipButtonBackground));
    m_recommendButton->layer().setCornerRadius(TipButtonCornerRadius);
    addSubview(m_recommendButton);

    // These run last because they touch the graph, the button, the note and the attack block,
    // which must all exist. They leave the view showing a match not begun, without figures.
    setIsRaceStart(false);
    setIsHasAttackData(false);
}

// Swaps the tip button for the graph, or back, and sets the note. A started match gets an empty
// note here; setIsHasAttackData fills it afterwards, so this setter comes first when both change.
void RaceDetailHeadView::setIsRaceStart(bool isRaceStart)
{
    m_isRaceStart = isRaceStart;
    m_eventsGraphView->setHidden(!isRaceStart);
    m_recommendButton->setHidden(isRaceStart);
    m_infoLabel->setText(isRaceStart ? std::string() : kit::localizedString("race_not_start"));
    setNeedsLayout();
}

void RaceDetailHeadView::setIsHasAttackData(bool isHasAttackData)
{
    m_isHasAttackData = isHasAttackData;
    m_attackContentView->setHidden(!isHasAttackData);
    m_infoLabel->setHidden(isHasAttackData);
    // A match not begun keeps the note given by setIsRaceStart; only a started one is told here
    // that figures are missing.
    if (m_isRaceStart)
        m_infoLabel->setText(isHasAttackData ? std::string() : kit::localizedString("race_detail_no_attact_data"));
    setNeedsLayout();
}

void RaceDetailHeadView::setAttackData(std::shared_ptr<ResAttack> attackData)
{
    m_attackData = attackData;
    m_attackContentView->setAttackData(std::move(attackData));
}

void RaceDetailHeadView::setScoreLabelColor(const kit::Color& color)
{
    m_scoreLabelColor = color;
    m_scoreDashLabel->setTextColor(color);
    m_hostScoreLabel->setTextColor(color);
    m_guestScoreLabel->setTextColor(color);
}

// The attack block's own height depends on its possession bar, so a started match with figures
// gets StartedTopHeight + 179 with that bar and StartedTopHeight + 147 without it.
double RaceDetailHeadView::getHeaderViewHeight() const
{
    if (!m_isRaceStart)
        return NotStartedHeight;
    if (m_isHasAttackData)
        return StartedTopHeight + m_attackContentView->getViewHeight();
    return StartedHeight;
}

// Takes the first entry of each of the three odds lists. A missing odds block, a list that is null
// or empty, and an entry without the text all give "-", so a record with only an over/under entry
// shows a dash, its value and a dash.
std::string RaceDetailHeadView::liveOddsLine(const ResRaceDetailData& record, bool narrowScreen)
{
    const auto* odds = record.panKouData().get();
    auto first = [](const auto& list) { return list && !list->empty() ? list->front() : nullptr; };
    auto line = [](const std::optional<std::string>& text, bool withPlus) { return text ? handleBetData(*text, withPlus) : std::string("-"); };
    auto handicap = odds ? first(odds->rangPanKouData()) : nullptr;
    auto overUnder = odds ? first(odds->daXiaoPanKouData()) : nullptr;
    auto corner = odds ? first(odds->cornerPanKouData()) : nullptr;
    return kit::format(narrowScreen ? OddsLineFormatNarrow : OddsLineFormat,
        { kit::localizedString("live_pankou"), handicap ? line(handicap->hostRangfen(), true) : std::string("-"),
            overUnder ? line(overUnder->daxiaoBet(), false) : std::string("-"), corner ? line(corner->cornerbet(), false) : std::string("-") });
}

void RaceDetailHeadView::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // A null record is stored, but the labels, flags and height stay as they were.
    if (!m_raceDetailData)
        return;
    const auto& record = *m_raceDetailData;
    const long phase = record.raceStatus();
    // Any phase but NotBegun counts as started, a finished match included. This must come before
    // setIsHasAttackData below, which reads the flag to choose the note.
    setIsRaceStart(phase != ResRace::NotBegun);

    m_hostNameLabel->setText(record.host() ? record.host()->name() : std::nullopt);
    m_guestNameLabel->setText(record.guest() ? record.guest()->name() : std::nullopt);

    // Used when the record has no score, so the lines below need no null checks; it is declared
    // out here because `score` may refer to it until the end.
    ResScore none;
    // A live match reads its running score; every other phase, also one not begun, reads raceEnd.
    const auto& scoreRecord = phase == ResRace::Live ? record.liveScore() : record.raceEnd();
    const ResScore& score = scoreRecord ? *scoreRecord : none;
    m_hostScoreLabel->setText(countText(score.hostGoal()));
    m_guestScoreLabel->setText(countText(score.guestGoal()));
    m_hostCornerLabel->setText(countText(score.hostCorner()));
    m_guestCornerLabel->setText(countText(score.guestCorner()));
    m_hostYellowCardLabel->setText(cardText(score.hostYellowCard()));
    m_guestYellowCardLabel->setText(cardText(score.guestYellowCard()));
    m_hostRedCardLabel->setText(cardText(score.hostRedCard()));
    m_guestRedCardLabel->setText(cardText(score.guestRedCard()));

    m_statusLabel->setText(record.status());
    const bool narrow = ScreenSize::isNarrow();
    m_startPanKouLabel->setText(RaceRowContent::oddsLine("start_pankou", record.raceStart().get(), narrow));

    const auto gray = kit::Color::colorWithHexRGB(GrayText);
    const auto yellow = kit::Color::colorWithHexRGB(ScoreYellow);
    // The live odds line and the start time share the right side of the row, so exactly one of
    // them is visible; layoutStartedRows looks at the hidden flag to know which one to place. Live
    // gives a red state and a yellow score, finished a gray state and a yellow score, the rest a
    // green state and a gray score.
    if (phase == ResRace::Live) {
        m_startTimeLabel->setHidden(true);
        m_livePanKouLabel->setHidden(false);
        m_livePanKouLabel->setText(liveOddsLine(record, narrow));
        m_livePanKouLabel->setTextColor(ColorAdditional::textGreenColor());
        m_statusLabel->setTextColor(kit::Color::colorWithHexRGB(LiveStatusRed));
        setScoreLabelColor(yellow);
    } else {
        m_startTimeLabel->setHidden(false);
        m_livePanKouLabel->setHidden(true);
        auto time = record.raceTime();
        // No time, or one that can't be formatted, gives an empty label.
        m_startTimeLabel->setText(time ? DateHelpers::stringWithFormat(*time, StartTimePattern).value_or("") : std::string());
        bool finished = phase == ResRace::Finished;
        m_startTimeLabel->setTextColor(finished ? gray : ColorAdditional::textGreenColor());
        m_statusLabel->setTextColor(finished ? gray : ColorAdditional::textGreenColor());
        setScoreLabelColor(finished ? yellow : gray);
    }

    m_eventsGraphView->setEventsGraph(record.eventsGraph());
    const auto& attack = record.currentAttackData();
    // Both sides need at least one attack: 12 against 0 counts as no figures and shows the note.
    bool hasAttack = attack && attack->hostAttack() >= 1 && attack->guestAttack() >= 1;
    if (hasAttack)
        setAttackData(attack);
    // Comes after setAttackData, so the block has its figures and its height by the time it is
    // shown.
    setIsHasAttackData(hasAttack);
    setNeedsLayout();
}

// The order matters: the plate comes first, as names and rows measure from its edges, then the
// line below it, whose bottom gives upperBottom and with it the place of all that follows.
void RaceDetailHeadView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double w = bounds().width();
    const double margin = ScreenSize::isShort() ? RaceDetailHeadShortScreenMargin : RaceDetailHeadMargin;
    const double gap = ScreenSize::isShort() ? ShortScreenGap : Gap;

    kit::Size plate = ImageViewAdditional::imageSize(*m_scoreBackgroundImageView);
    m_scoreBackgroundImageView->setFrame({ (w - plate.width) / 2, 0, plate.width, plate.height });
    fit(*m_scoreDashLabel);
    kit::Size dash = m_scoreDashLabel->frame().size;
    // These frames are in the plate's coordinates. The dash is centred and both scores hang on it,
    // so a wide score such as 10 grows outwards without moving the dash.
    m_scoreDashLabel->setFrame({ (plate.width - dash.width) / 2, (ScoreAreaHeight - dash.height) / 2, dash.width, dash.height });
    const double dashCentreY = m_scoreDashLabel->frame().midY();
    fit(*m_hostScoreLabel);
    kit::Size host = m_hostScoreLabel->frame().size;
    m_hostScoreLabel->setFrame({ m_scoreDashLabel->frame().minX() - ScoreDashGap - host.width, dashCentreY - host.height / 2, host.width, host.height });
    fit(*m_guestScoreLabel);
    kit::Size guest = m_guestScoreLabel->frame().size;
    m_guestScoreLabel->setFrame({ m_scoreDashLabel->frame().maxX() + ScoreDashGap, dashCentreY - guest.height / 2, guest.width, guest.height });
    fit(*m_statusLabel);
    kit::Size status = m_statusLabel->frame().size;
    m_statusLabel->setFrame({ (plate.width - status.width) / 2, plate.height - StatusBottomGap - status.height, status.width, status.height });

    const double plateLeft = m_scoreBackgroundImageView->frame().minX();
    // The room between margin and plate. With a width of 320, a plate of 100, margin 10 and gap 5,
    // the plate starts at 110 and a name may take 95 points; the max keeps a very narrow view from
    // giving a negative width.
    const double nameMax = std::max(0.0, plateLeft - margin - NameScoreGap);
    fit(*m_hostNameLabel);
    kit::Size hostName = m_hostNameLabel->frame().size;
    double hostNameWidth = std::min(hostName.width, nameMax);
    m_hostNameLabel->setFrame({ margin, NameTop, hostNameWidth, hostName.height });
    fit(*m_guestNameLabel);
    kit::Size guestName = m_guestNameLabel->frame().size;
    double guestNameWidth = std::min(guestName.width, nameMax);
    m_guestNameLabel->setFrame({ w - margin - guestNameWidth, NameTop, guestNameWidth, guestName.height });

    kit::Size line = ImageViewAdditional::imageSize(*m_bottomLineView);
    m_bottomLineView->setFrame({ 0, m_scoreBackgroundImageView->frame().maxY() + BottomLineGap, w, line.height });
    const double upperBottom = m_bottomLineView->frame().maxY();
    m_topInfoContentView->setFrame({ 0, 0, w, upperBottom });
    const double rowBottom = upperBottom - RowBottomInset;

    if (m_isRaceStart) {
        layoutStartedRows(rowBottom, margin, gap);
        m_eventsGraphView->setFrame({ 0, upperBottom, w, EventsGraphHeight });
        m_eventsGraphView->setNeedsLayout();
        m_attackContentView->setFrame({ 0, m_eventsGraphView->frame().maxY(), w, m_attackContentView->getViewHeight() });
        m_attackContentView->setNeedsLayout();
        m_hostCornerImageView->setHidden(false);
        m_guestCornerImageView->setHidden(false);
        for (auto* shown : { m_hostCornerLabel.get(), m_guestCornerLabel.get(), m_hostYellowCardLabel.get(), m_guestYellowCardLabel.get(), m_hostRedCardLabel.get(), m_guestRedCardLabel.get() })
            shown->setHidden(false);
        fit(*m_infoLabel);
        kit::Size info = m_infoLabel->frame().size;
        const double noteTop = m_eventsGraphView->frame().maxY();
        // A note 15 high starts 41 points under the graph, (97 - 15) / 2.
        m_infoLabel->setFrame({ (w - info.width) / 2, noteTop + (NoAttackNoteHeight - info.height) / 2, info.width, info.height });
        return;
    }

    // The same views serve both states, so corners and cards are hidden here and shown again by
    // the started branch above.
    m_hostCornerImageView->setHidden(true);
    m_guestCornerImageView->setHidden(true);
    for (auto* hidden : { m_hostCornerLabel.get(), m_guestCornerLabel.get(), m_hostYellowCardLabel.get(), m_guestYellowCardLabel.get(), m_hostRedCardLabel.get(), m_guestRedCardLabel.get() })
        hidden->setHidden(true);
    fit(*m_startPanKouLabel);
    kit::Size opening = m_startPanKouLabel->frame().size;
    m_startPanKouLabel->setFrame({ margin, rowBottom - opening.height, opening.width, opening.height });
    fit(*m_startTimeLabel);
    kit::Size time = m_startTimeLabel->frame().size;
    m_startTimeLabel->setFrame({ w - margin - time.width, rowBottom - time.height, time.width, time.height });
    m_startTimeLabel->setTextColor(ColorAdditional::textGreenColor());
    fit(*m_infoLabel);
    kit::Size info = m_infoLabel->frame().size;
    m_infoLabel->setFrame({ (w - info.width) / 2, upperBottom + NotStartedGap, info.width, info.height });
    // Hangs on the note: with upperBottom 44 and a note 15 high, the button starts at 44 + 16 + 15
    // + 16 = 91.
    m_recommendButton->setFrame({ (w - TipButtonWidth) / 2, m_infoLabel->frame().maxY() + NotStartedGap, TipButtonWidth, TipButtonHeight });
}

// Lays the row of a started match from both edges inwards: yellow card, red card, corner image,
// corner count, then the odds line or start time. Each step starts from the frame set by the one
// before, so the calls can't change places. The frames are in the top block's coordinates, as is
// the plate's.
void RaceDetailHeadView::layoutStartedRows(double rowBottom, double margin, double gap)
{
    const double w = bounds().width();
    // A card label with a count is a badge; an empty one keeps its (empty) fitting size and the
    // gap after it.
    auto placeCard = [&](kit::Label& card, double x, bool fromRight) {
        // x is the card's left edge, or its right edge when fromRight is set. The result is the
        // gap to leave before the next item, 0 after an empty card. With margin 10, gap 5, a
        // yellow count and no red one, yellow covers 10 to 19 and the red label starts at 24; if
        // that label fits to no width, the corner image starts at 24 too.
        fit(card);
        kit::Size size = hasText(card) ? kit::Size { CardWidth, CardHeight } : card.frame().size;
        card.setFrame({ fromRight ? x - size.width : x, rowBottom - size.height, size.width, size.height });
        return hasText(card) ? gap : 0.0;
    };
    kit::Size corner = ImageViewAdditional::imageSize(*m_hostCornerImageView);

    double after = placeCard(*m_hostYellowCardLabel, margin, false);
    after = placeCard(*m_hostRedCardLabel, m_hostYellowCardLabel->frame().maxX() + after, false);
    // The image's bottom hangs half a point below rowBottom; the corner count and the odds line
    // are then centred on the image, not on the row.
    m_hostCornerImageView->setFrame({ m_hostRedCardLabel->frame().maxX() + after, rowBottom + CornerImageDrop - corner.height, corner.width, corner.height });
    const double hostCentre = m_hostCornerImageView->frame().midY();
    fit(*m_hostCornerLabel);
    kit::Size hostCount = m_hostCornerLabel->frame().size;
    m_hostCornerLabel->setFrame({ m_hostCornerImageView->frame().maxX() + CornerCountGap, hostCentre - hostCount.height / 2, hostCount.width, hostCount.height });

    // The mirror of the host's side: `after` is now subtracted from the left edge of the card
    // before.
    after = placeCard(*m_guestYellowCardLabel, w - margin, true);
    after = placeCard(*m_guestRedCardLabel, m_guestYellowCardLabel->frame().minX() - after, true);
    m_guestCornerImageView->setFrame({ m_guestRedCardLabel->frame().minX() - after - corner.width, rowBottom + CornerImageDrop - corner.height, corner.width, corner.height });
    const double guestCentre = m_guestCornerImageView->frame().midY();
    fit(*m_guestCornerLabel);
    kit::Size guestCount = m_guestCornerLabel->frame().size;
    m_guestCornerLabel->setFrame({ m_guestCornerImageView->frame().minX() - CornerCountGap - guestCount.width, guestCentre - guestCount.height / 2, guestCount.width, guestCount.height });

    // The two lines stop short of the score plate that they share the row's height with; a line
    // too long for its side is cut at its end.
    const double plateLeft = m_scoreBackgroundImageView->frame().minX() - PlateClearance;
    const double plateRight = m_scoreBackgroundImageView->frame().maxX() + PlateClearance;
    fit(*m_startPanKouLabel);
    kit::Size opening = m_startPanKouLabel->frame().size;
    const double openingX = m_hostCornerLabel->frame().maxX() + gap;
    // Cut to the room before the plate: starting at 60 with plateLeft at 108, a text 80 wide gets
    // 48. When the corner count already reaches the plate, the width becomes 0.
    m_startPanKouLabel->setFrame({ openingX, hostCentre - opening.height / 2, std::max(0.0, std::min(opening.width, plateLeft - openingX)), opening.height });
    // Whichever label setRaceDetailData left visible; the hidden one isn't placed.
    auto& right = m_livePanKouLabel->isHidden() ? *m_startTimeLabel : *m_livePanKouLabel;
    fit(right);
    kit::Size rightSize = right.frame().size;
    const double rightEnd = m_guestCornerLabel->frame().minX() - gap;
    const double rightWidth = std::max(0.0, std::min(rightSize.width, rightEnd - plateRight));
    // Placed by its right end, so a shortened line still ends one gap before the guest's corner
    // count.
    right.setFrame({ rightEnd - rightWidth, guestCentre - rightSize.height / 2, rightWidth, rightSize.height });
}
