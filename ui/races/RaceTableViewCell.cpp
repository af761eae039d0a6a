/*
 * Builds a match row's view tree once, at construction, and afterwards changes only texts,
 * colours, images, flags and frames. A fill enters through setContent, which runs the flag
 * setters, writes the labels and asks for a layout. layoutSubviews then works from left to right:
 * status, score, corner, then the info column. Each column starts where the previous frame ended,
 * so the order of the steps matters. Inside the info column the star is placed first, and the odds
 * column, the bar and the room for the names are all measured back from it. A star tap leaves
 * through addFavClick.
 */
#include "ui/races/RaceTableViewCell.h"

#include "kit/base/Format.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Image.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceRowContent.h"

#include <algorithm>

namespace {

// Insets and columns.
constexpr double SideInsetNarrow = 5;
constexpr double RaceSideInset = 7.5;
// Counted from the content view's edge, not from the side inset. With the 7.5 inset the white card
// starts at 8.5, so the status column begins 1.5 points inside it.
constexpr double StatusX = 10;
constexpr double StatusWidthShort = 30;
constexpr double StatusWidth = 35;
constexpr double MinuteMarkShift = 2;
constexpr double ScoreColumnWidth = 20;
constexpr double ScoreLabelGap = 4;
constexpr double HairlineWidth = 0.5;
constexpr double StarRightShort = 10;
constexpr double StarRight = 15;
// Added to the star's right distance, so the arrow ends 15 points before the info column's edge on
// a short screen and 20 on others.
constexpr double ArrowExtraRight = 5;
constexpr double FocusLabelDrop = 1;
constexpr double OddsWidthShort = 75;
constexpr double OddsGapShort = 15;
constexpr double OddsWidth = 90;
constexpr double OddsGap = 20;
// The right-hand lines end at least this far before the star (on a finished row, the arrow).
constexpr double LinesEndGap = 3;
constexpr double GraphHeight = 10;
constexpr double GraphX = 7;
constexpr double GraphGapFinishedShort = 7;
constexpr double GraphGapShort = 10;
constexpr double GraphGapFinished = 10;
constexpr double GraphGap = 15;
constexpr double NameX = 7;
// Taken off the odds column's x to get the room for a name and its badges: the 7 points of NameX
// plus 5 points kept free before the odds.
constexpr double NameRoom = 12;
constexpr double BadgeExtraWidth = 3;
constexpr double RedBadgeGap = 5;
constexpr double YellowAfterRedGap = 2;
constexpr double YellowAfterNameGap = 5;
// Fonts and colours.
constexpr double StatusFontSize = 11;
constexpr double ScoreFontSize = 12;
constexpr double RaceNameFontSize = 12;
constexpr double BadgeFontSize = 9;
constexpr double LineFontSize = 10;
constexpr double FocusFontSize = 8;
constexpr const char* ColumnBackground = "F4F4F4";
constexpr const char* StarGrayNormal = "race_star_gray_normal";
constexpr const char* StarGrayClick = "race_star_gray_click";
constexpr const char* StarNormalFormat = "race_star_normal%ld";
constexpr const char* StarClickFormat = "race_star_click%ld";
constexpr kit::EdgeInsets LastRowCapInsets { 5, 5, 5, 5 };
// The star's size when its level has no picture, so the columns keep their places.
constexpr kit::Size StarFallbackSize { 14, 14 };

std::shared_ptr<kit::Label> makeLabel(const kit::Font& font, const kit::Color& color)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

std::shared_ptr<kit::Label> makeBadge(const kit::Color& background)
{
    auto label = makeLabel(FontAdditional::defaultFontWithSize(BadgeFontSize), kit::Color::whiteColor());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setBackgroundColor(background);
    return label;
}

std::shared_ptr<kit::View> makeView(std::optional<kit::Color> background)
{
    auto view = std::make_shared<kit::View>();
    view->setBackgroundColor(background);
    return view;
}

// A label whose text was never set and one holding an empty string count the same: both take no
// space in the layout.
bool hasText(const kit::Label& label)
{
    return label.text() && !label.text()->empty();
}

// The size the text would take if nothing limited it; layoutOtherInfoContentView narrows names and
// odds lines afterwards. A label without text gives 0 by 0, which the margin formulas can use as
// it is.
kit::Size naturalSize(const kit::Label& label)
{
    if (!hasText(label))
        return {};
    return label.sizeThatFits({ 0, 0 });
}

// A badge with text: its natural size, 3 points wider; an empty badge: nothing.
kit::Size badgeSize(const kit::Label& badge)
{
    if (!hasText(badge))
        return {};
    kit::Size size = naturalSize(badge);
    // The text is centred in the badge, so the extra 3 points show as 1.5 on either side of the
    // digits.
    return { size.width + BadgeExtraWidth, size.height };
}

// Lays one score or corner column out: the picture centred, the host label above it and the guest
// label below it, 4 points away.
void layoutScoreColumn(kit::View& column, kit::ImageView& image, kit::Label& host, kit::Label& guest, kit::View& line)
{
    // In a column 20 wide and 55 high with a picture 10 high, the picture starts at 22.5. A host
    // label 14 high then starts at 22.5 - 4 - 14 = 4.5, and a guest label of the same height at
    // 32.5 + 4 = 36.5, which leaves 4.5 below it as well.
    const double w = column.bounds().width();
    const double h = column.bounds().height();
    kit::Size imageSize = ImageViewAdditional::imageSize(image);
    kit::Rect imageFrame { (w - imageSize.width) / 2, (h - imageSize.height) / 2, imageSize.width, imageSize.height };
    image.setFrame(imageFrame);
    kit::Size hostSize = naturalSize(host);
    host.setFrame({ (w - hostSize.width) / 2, imageFrame.y() - ScoreLabelGap - hostSize.height, hostSize.width, hostSize.height });
    kit::Size guestSize = naturalSize(guest);
    guest.setFrame({ (w - guestSize.width) / 2, imageFrame.maxY() + ScoreLabelGap, guestSize.width, guestSize.height });
    line.setFrame({ 0, 0, HairlineWidth, h });
}

}

RaceTableViewCell::RaceTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    initializator();
}

// Runs once, from the constructor. The backgrounds are added first so that the columns draw over
// them, and the bottom hairline is added last, on top of the columns' grey.
void RaceTableViewCell::initializator()
{
    setBackgroundColor(kit::Color::clearColor());
    contentView()->setBackgroundColor(kit::Color::clearColor());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const kit::Color gray = ColorAdditional::tableCellTextGrayColor();
    const kit::Color black = ColorAdditional::textBlackColor();
    const kit::Color separator = ColorAdditional::tableViewSeparatorColor();

    m_whiteBackgroundView = makeView(kit::Color::whiteColor());
    contentView()->addSubview(m_whiteBackgroundView);
    // The picture stretches between its rounded lower corners.
    auto lastRow = kit::Image::imageNamed("table_last_row_bg");
    // The image may be missing, so it is checked before the stretchable copy is made; without it
    // the view exists but has no picture, and later code can use the pointer unchecked.
    m_roundCornerBackgroundView = std::make_shared<kit::ImageView>(lastRow ? lastRow->resizableImageWithCapInsets(LastRowCapInsets, kit::Image::ResizingMode::Stretch) : nullptr);
    m_roundCornerBackgroundView->setHidden(true);
    contentView()->addSubview(m_roundCornerBackgroundView);

    m_statusContentView = makeView(kit::Color::clearColor());
    contentView()->addSubview(m_statusContentView);
    m_statusLabel = makeLabel(FontAdditional::defaultFontWithSize(StatusFontSize), gray);
    m_statusContentView->addSubview(m_statusLabel);

    m_scoreContentView = makeView(kit::Color::colorWithHexRGB(ColumnBackground));
    contentView()->addSubview(m_scoreContentView);
    m_scoreImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("race_point"));
    m_hostScoreLabel = makeLabel(FontAdditional::defaultBoldFontWithSize(ScoreFontSize), black);
    m_guestScoreLabel = makeLabel(FontAdditional::defaultBoldFontWithSize(ScoreFontSize), black);
    m_scoreLineView = makeView(separator);
    // The element type is spelled out because the members point to different view classes, from
    // which no common list type could be deduced.
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_scoreImageView, m_hostScoreLabel, m_guestScoreLabel, m_scoreLineView })
        m_scoreContentView->addSubview(view);

    m_cornerContentView = makeView(kit::Color::colorWithHexRGB(ColumnBackground));
    contentView()->addSubview(m_cornerContentView);
    m_cornerImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("race_corner"));
    m_hostCornerLabel = makeLabel(FontAdditional::defaultFontWithSize(ScoreFontSize), black);
    m_guestCornerLabel = makeLabel(FontAdditional::defaultFontWithSize(ScoreFontSize), black);
    m_cornerLineView = makeView(separator);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_cornerImageView, m_hostCornerLabel, m_guestCornerLabel, m_cornerLineView })
        m_cornerContentView->addSubview(view);

    m_otherInfoContentView = makeView(kit::Color::clearColor());
    contentView()->addSubview(m_otherInfoContentView);
    m_hostNameLabel = makeLabel(FontAdditional::defaultFontWithSize(RaceNameFontSize), black);
    m_guestNameLabel = makeLabel(FontAdditional::defaultFontWithSize(RaceNameFontSize), black);
    m_hostNameLabel->setBackgroundColor(kit::Color::clearColor());
    m_guestNameLabel->setBackgroundColor(kit::Color::clearColor());
    m_hostYellowCardLabel = makeBadge(ColorAdditional::backgoundYellowColor());
    m_guestYellowCardLabel = makeBadge(ColorAdditional::backgoundYellowColor());
    m_hostRedCardLabel = makeBadge(ColorAdditional::backgoundRedColor());
    m_guestRedCardLabel = makeBadge(ColorAdditional::backgoundRedColor());
    m_startPanKouLabel = makeLabel(FontAdditional::defaultFontWithSize(LineFontSize), gray);
    m_livePanKouLabel = makeLabel(FontAdditional::defaultFontWithSize(LineFontSize), gray);
    m_startTimeLabel = makeLabel(FontAdditional::defaultFontWithSize(LineFontSize), gray);
    m_arrowImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("arrow_normal"));
    // A new row starts as an unfinished one: the arrow is hidden and the star visible, in step
    // with the initial value of m_isFinished.
    m_arrowImageView->setHidden(true);
    m_otherInfoLineView = makeView(separator);
    m_addFavButton = std::make_shared<LargeClickZoneButton>();
    m_addFavButton->addTarget(this, KIT_ACTION(&RaceTableViewCell::addFavClick), kit::ControlEventTouchUpInside);
    m_focusLabel = makeLabel(FontAdditional::defaultFontWithSize(FocusFontSize), ColorAdditional::textRedColor());
    m_focusLabel->setHidden(true);
    m_eventGraphView = std::make_shared<RaceTableCellEventGraphView>();
    m_eventGraphView->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_hostNameLabel, m_guestNameLabel, m_hostYellowCardLabel, m_guestYellowCardLabel,
             m_hostRedCardLabel, m_guestRedCardLabel, m_startPanKouLabel, m_livePanKouLabel, m_startTimeLabel, m_arrowImageView, m_otherInfoLineView,
             m_addFavButton, m_focusLabel, m_eventGraphView })
        m_otherInfoContentView->addSubview(view);

    m_bottomLineView = makeView(separator);
    contentView()->addSubview(m_bottomLineView);

    // Needs the star button and the focus label to exist already, hence its place at the end. It
    // gives a row that has not been filled yet the grey star.
    setFocusRate(0);
}

void RaceTableViewCell::setContent(const RaceRowContent& content)
{
    setIsLastRow(content.isLastRow);
    setIsFinished(content.isFinished);
    setIsLiveRace(content.isLiveRace);
    // Picks the star's images for the level, while the selected flag set next decides which of
    // them is drawn. The two are independent, so a grey star can be selected too.
    setFocusRate(content.focusRate);
    m_addFavButton->setSelected(content.isFaved);
    setEventsGraph(content.eventsGraph);
    m_statusLabel->setText(content.status);
    m_statusLabel->setTextColor(content.statusColor);
    m_hostNameLabel->setText(content.hostName);
    m_guestNameLabel->setText(content.guestName);
    m_hostNameLabel->setBackgroundColor(content.hostNameBackground);
    m_guestNameLabel->setBackgroundColor(content.guestNameBackground);
    m_hostScoreLabel->setText(content.hostScore);
    m_guestScoreLabel->setText(content.guestScore);
    m_hostCornerLabel->setText(content.hostCorner);
    m_guestCornerLabel->setText(content.guestCorner);
    m_hostYellowCardLabel->setText(content.hostYellowCard);
    m_guestYellowCardLabel->setText(content.guestYellowCard);
    m_hostRedCardLabel->setText(content.hostRedCard);
    m_guestRedCardLabel->setText(content.guestRedCard);
    m_startTimeLabel->setText(content.startTime);
    m_startTimeLabel->setTextColor(content.startTimeColor);
    m_startPanKouLabel->setText(content.startPanKou);
    m_startPanKouLabel->setTextColor(content.startPanKouColor);
    m_livePanKouLabel->setText(content.livePanKou);
    m_livePanKouLabel->setTextColor(content.livePanKouColor);
    // Needed even though some setters above already ask for a layout: the live and finished flags
    // do not, and the new texts change the sizes from which the frames are computed.
    setNeedsLayout();
}

void RaceTableViewCell::setIsLastRow(bool isLastRow)
{
    m_isLastRow = isLastRow;
    // The white view is hidden but keeps its frame up to date, because the info column and the
    // bottom hairline take their right edge and width from it on a last row too.
    m_whiteBackgroundView->setHidden(isLastRow);
    m_bottomLineView->setHidden(isLastRow);
    m_roundCornerBackgroundView->setHidden(!isLastRow);
}

// Star and arrow are switched together, so one of them is visible at a time. The arrow's place
// also changes the room of the right-hand lines, which takes effect at the next layout.
void RaceTableViewCell::setIsFinished(bool isFinished)
{
    m_isFinished = isFinished;
    m_addFavButton->setHidden(isFinished);
    m_arrowImageView->setHidden(!isFinished);
}

// Level 0 or below takes the two grey pictures. Level 3, for example, takes "race_star_normal3"
// and "race_star_click3". A new layout is needed because the star's size comes from its normal
// picture and moves the odds column.
void RaceTableViewCell::setFocusRate(long focusRate)
{
    m_focusRate = focusRate;
    std::shared_ptr<const kit::Image> normal;
    std::shared_ptr<const kit::Image> click;
    if (focusRate < 1) {
        normal = kit::Image::imageNamed(StarGrayNormal);
        click = kit::Image::imageNamed(StarGrayClick);
    } else {
        m_focusLabel->setText(kit::format("%ld", { focusRate }));
        normal = kit::Image::imageNamed(kit::format(StarNormalFormat, { focusRate }));
        click = kit::Image::imageNamed(kit::format(StarClickFormat, { focusRate }));
    }
    // The level shows only as the picture.
    m_focusLabel->setHidden(true);
    m_addFavButton->setImage(normal, kit::ControlStateNormal);
    m_addFavButton->setImage(click, kit::ControlStateHighlighted);
    m_addFavButton->setImage(click, kit::ControlStateSelected);
    // The combined state gets the same picture, so a star that is already selected does not change
    // its look while it is pressed.
    m_addFavButton->setImage(click, kit::ControlStateSelected | kit::ControlStateHighlighted);
    setNeedsLayout();
}

void RaceTableViewCell::setEventsGraph(std::shared_ptr<ResEventsGraph> eventsGraph)
{
    m_eventsGraph = std::move(eventsGraph);
    // The parameter is empty after the move, so the bar is given the member. Row and bar share one
    // time-line object; a null one clears the bar of a reused row.
    m_eventGraphView->setEventsGraph(m_eventsGraph);
    setNeedsLayout();
}

void RaceTableViewCell::addFavClick(kit::Control*)
{
    // Reported before the login gate, so taps by users without a session are counted as well.
    kit::AnalyticsReporter::shared().event("race_fav_click");
    if (!AccountGates::loginGate())
        return;
    // The row holds its delegate weakly and may outlive the list; with no delegate left the tap
    // ends here. The star's selected state is not touched, as the delegate decides it.
    if (auto delegate = m_delegate.lock())
        delegate->raceTableViewCellAddFavButtonClicked(*this);
}

void RaceTableViewCell::layoutSubviews()
{
    // The base class goes first, because everything below is measured from the content view's
    // bounds.
    kit::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double h = contentView()->bounds().height();
    const double inset = ScreenSize::isNarrow() ? SideInsetNarrow : RaceSideInset;
    // The white card lies one point inside the inset on both sides. For a content width of 375 and
    // an inset of 7.5 it runs from 8.5 to 366.5.
    m_whiteBackgroundView->setFrame({ inset + 1, 0, w - 2 * inset - 2, h });
    // Both variants end at the same right edge, w - inset, and 1.5 points below the row. The
    // large-screen one starts a quarter point further left and half a point higher.
    if (ScreenSize::isLarge())
        m_roundCornerBackgroundView->setFrame({ inset - 0.25, -1, w - 2 * inset + 0.25, h + 2.5 });
    else
        m_roundCornerBackgroundView->setFrame({ inset, -0.5, w - 2 * inset, h + 2 });

    layoutStatusContentView();

    // Uses the status column's new frame, so it must follow layoutStatusContentView. The columns
    // start at 10, 45 and 65 and the info column at 85; on a short screen, with a 30-point status
    // column, at 10, 40, 60 and 80.
    m_scoreContentView->setFrame({ m_statusContentView->frame().maxX(), 0, ScoreColumnWidth, h });
    layoutScoreColumn(*m_scoreContentView, *m_scoreImageView, *m_hostScoreLabel, *m_guestScoreLabel, *m_scoreLineView);
    m_cornerContentView->setFrame({ m_scoreContentView->frame().maxX(), 0, ScoreColumnWidth, h });
    layoutScoreColumn(*m_cornerContentView, *m_cornerImageView, *m_hostCornerLabel, *m_guestCornerLabel, *m_cornerLineView);

    layoutOtherInfoContentView();

    m_bottomLineView->setFrame({ inset + 1, h - HairlineWidth, m_whiteBackgroundView->frame().width(), HairlineWidth });
}

// Centres the status text in its column in both directions. An override must still set the status
// view's frame, since the score column starts at its right edge.
void RaceTableViewCell::layoutStatusContentView()
{
    const double h = contentView()->bounds().height();
    const double width = ScreenSize::isShort() ? StatusWidthShort : StatusWidth;
    m_statusContentView->setFrame({ StatusX, 0, width, h });
    kit::Size size = naturalSize(*m_statusLabel);
    double x = (width - size.width) / 2;
    // The minute mark stands to the right of the digits and would push them left of the centre, so
    // the text is moved back by 2 points. A text 19 wide in a 35-point column starts at 10 instead
    // of 8.
    if (m_statusLabel->text() && m_statusLabel->text()->find('\'') != std::string::npos)
        x += MinuteMarkShift;
    m_statusLabel->setFrame({ x, (h - size.height) / 2, size.width, size.height });
}

double RaceTableViewCell::otherInfoContentX() const
{
    return m_cornerContentView->frame().maxX();
}

void RaceTableViewCell::layoutOtherInfoContentView()
{
    const double h = contentView()->bounds().height();
    const double x = otherInfoContentX();
    // The right edge is that of the white card, so layoutSubviews must have set that frame first.
    // On a very narrow row the width stops at 0 instead of going negative.
    m_otherInfoContentView->setFrame({ x, 0, std::max(0.0, m_whiteBackgroundView->frame().maxX() - x), h });
    const double wi = m_otherInfoContentView->bounds().width();
    const double hi = m_otherInfoContentView->bounds().height();
    const bool isShort = ScreenSize::isShort();

    // Star, arrow and the hidden focus number.
    const double r = isShort ? StarRightShort : StarRight;
    auto starImage = m_addFavButton->imageForState(kit::ControlStateNormal);
    kit::Size star = starImage ? starImage->size() : StarFallbackSize;
    // Computed on finished rows too, where the star is hidden: the odds column and the bar are
    // placed from this frame, so they follow the star's position in both kinds of row.
    kit::Rect starFrame { wi - r - star.width, (h - star.height) / 2, star.width, star.height };
    m_addFavButton->setFrame(starFrame);
    kit::Size arrow = ImageViewAdditional::imageSize(*m_arrowImageView);
    kit::Rect arrowFrame { wi - r - ArrowExtraRight - arrow.width, (h - arrow.height) / 2, arrow.width, arrow.height };
    m_arrowImageView->setFrame(arrowFrame);
    kit::Size focus = naturalSize(*m_focusLabel);
    m_focusLabel->setFrame({ starFrame.midX() - focus.width / 2, starFrame.midY() + FocusLabelDrop - focus.height / 2, focus.width, focus.height });

    // Odds column.
    const double oddsWidth = isShort ? OddsWidthShort : OddsWidth;
    const double oddsGap = isShort ? OddsGapShort : OddsGap;
    const double oddsX = starFrame.x() - oddsGap - oddsWidth;

    // Time-line bar.
    const bool showsGraph = m_eventsGraph != nullptr;
    const double gh = showsGraph ? GraphHeight : 0;
    // The number of equal gaps down the row: above, between and below two lines makes three, and a
    // bar between the lines makes four.
    const double divisor = showsGraph ? 4 : 3;
    double graphGap = isShort ? (m_isFinished ? GraphGapFinishedShort : GraphGapShort) : (m_isFinished ? GraphGapFinished : GraphGap);
    m_eventGraphView->setHidden(!showsGraph);
    // Without a time-line the frame has no height. With one, the star at 252.5 and a gap of 15,
    // the bar runs from 7 to 237.5.
    m_eventGraphView->setFrame({ GraphX, (hi - gh) / 2, starFrame.x() - graphGap - GraphX, gh });
    // Asked for explicitly, so the bar is laid out again when its time-line changed but its frame
    // did not.
    m_eventGraphView->setNeedsLayout();

    // The right-hand lines: the live line (or the start time) on top, the opening line below. A line
    // wider than the odds column runs on into its gap, and one wider still is cut before the star
    // or the arrow, whichever the row shows.
    const std::shared_ptr<kit::Label>& top = m_isLiveRace ? m_livePanKouLabel : m_startTimeLabel;
    // Both flags are set on each layout, because setIsLiveRace only stores its value and a reused
    // row may have shown the other label.
    m_livePanKouLabel->setHidden(!m_isLiveRace);
    m_startTimeLabel->setHidden(m_isLiveRace);
    // For an unfinished row this is the odds width plus its gap less 3, so 90 + 20 - 3 = 107
    // points, or 87 on a short screen. A finished row measures to the arrow instead.
    const double linesRoom = std::max(0.0, (m_isFinished ? arrowFrame.x() : starFrame.x()) - LinesEndGap - oddsX);
    kit::Size topSize = naturalSize(*top);
    kit::Size startSize = naturalSize(*m_startPanKouLabel);
    double lineMargin = (h - topSize.height - startSize.height - gh) / divisor;
    top->setFrame({ oddsX, lineMargin, std::min(topSize.width, linesRoom), topSize.height });
    m_startPanKouLabel->setFrame({ oddsX, h - lineMargin - startSize.height, std::min(startSize.width, linesRoom), startSize.height });

    // Names with their card badges.
    auto limit = [&](const kit::Label& red, const kit::Label& yellow) {
        double room = oddsX - NameRoom;
        if (hasText(red))
            room -= RedBadgeGap + badgeSize(red).width;
        if (hasText(yellow))
            room -= badgeSize(yellow).width + (hasText(red) ? YellowAfterRedGap : YellowAfterNameGap);
        return room;
    };
    const double hostLimit = limit(*m_hostRedCardLabel, *m_hostYellowCardLabel);
    const double guestLimit = limit(*m_guestRedCardLabel, *m_guestYellowCardLabel);
    kit::Size hostName = naturalSize(*m_hostNameLabel);
    kit::Size guestName = naturalSize(*m_guestNameLabel);
    double nameMargin = (h - hostName.height - guestName.height - gh) / divisor;
    // The limit can fall below zero when badges fill a narrow column, so the width is held at 0.
    m_hostNameLabel->setFrame({ NameX, nameMargin, std::max(0.0, std::min(hostName.width, hostLimit)), hostName.height });
    m_guestNameLabel->setFrame({ NameX, h - nameMargin - guestName.height, std::max(0.0, std::min(guestName.width, guestLimit)), guestName.height });

    // Starts from the name's final frame, already cut to its limit, so a badge follows the visible
    // end of a long name. Hence both names are placed before either call.
    auto placeBadges = [](const kit::Label& name, kit::Label& red, kit::Label& yellow) {
        kit::Rect nameFrame = name.frame();
        kit::Size redSize = badgeSize(red);
        red.setFrame({ nameFrame.maxX() + RedBadgeGap, nameFrame.midY() - redSize.height / 2, redSize.width, redSize.height });
        kit::Size yellowSize = badgeSize(yellow);
        // The yellow badge reads the red one's new frame, so red goes first. Without a red card
        // the yellow one moves up to 5 points after the name, and no hole is left.
        double yellowX = hasText(red) ? red.frame().maxX() + YellowAfterRedGap : nameFrame.maxX() + YellowAfterNameGap;
        yellow.setFrame({ yellowX, nameFrame.midY() - yellowSize.height / 2, yellowSize.width, yellowSize.height });
    };
    placeBadges(*m_hostNameLabel, *m_hostRedCardLabel, *m_hostYellowCardLabel);
    placeBadges(*m_guestNameLabel, *m_guestRedCardLabel, *m_guestYellowCardLabel);

    m_otherInfoLineView->setFrame({ 0, 0, HairlineWidth, h });
}
