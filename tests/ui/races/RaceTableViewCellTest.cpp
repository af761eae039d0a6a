/*
 * Checks the rows of a match table and the header above them: column positions per screen size,
 * what the flags and texts show or hide, reuse of a row, and the path of a tap on the star. Tests
 * choose a screen, build a row inside the test window, change it through its setters, its labels
 * or a whole RaceRowContent, and lay it out again before reading frames. The expected numbers come
 * from fixed text metrics, such as half the font size for an ASCII character, so a changed font or
 * margin shows up here.
 */
#include "ui/races/RaceTableViewCell.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "service/NetworkManager.h"
#include "service/models/ResPanKou.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/races/RaceTableSectionHeaderViewTestApi.h"
#include "ui/ColorAdditional.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableSectionHeaderView.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Counts the taps that get as far as the delegate, which tells them apart from taps stopped at the
// login.
class CountingDelegate : public RaceTableViewCellDelegate {
public:
    void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) override { ++taps; }
    int taps = 0;
};

class RaceTableViewCellTest : public testsupport::ScreenTest {
protected:
    // A row as wide as the screen, 55 high, laid out, in the window so that taps reach it.
    template<typename Cell = RaceTableViewCell>
    std::shared_ptr<Cell> makeCell()
    {
        auto cell = std::make_shared<Cell>(kit::TableViewCellStyle::Default, "row");
        // The width is read from the current screen, so a test that needs another size calls
        // useScreen before building the row.
        cell->setFrame({ 0, 100, kit::Screen::mainScreen().bounds().width(), RaceTableViewCell::RowHeight });
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    // layoutIfNeeded acts only on a pending layout, so the view is marked first; otherwise the
    // frames could be those of the earlier content.
    static void relayout(kit::View& view)
    {
        view.setNeedsLayout();
        view.layoutIfNeeded();
    }
    // A missing image becomes a text, so the tables can expect "(none)" without a null check.
    static std::string imageName(const std::shared_ptr<const kit::Image>& image) { return image ? image->name() : "(none)"; }
};

TEST_F(RaceTableViewCellTest, ColumnsFollowTheScreenSize)
{
    // The extra width of larger screens goes to the names. The star stays 24 points before the
    // right edge of the info column on the narrow screens and 29 on the others, and the odds
    // column starts 90 or 110 before the star. On 320 the info column starts at 80 and ends at
    // 314, so the star is at 314 - 80 - 24 = 210.
    struct Case {
        kit::Size screen;
        kit::Rect white;
        kit::Rect round;
        double statusWidth;
        double starX; // in the info column
        double oddsX;
        double lineX;
        double graphGap;
    } cases[] = {
        { { 320, 480 }, { 6, 0, 308, 55 }, { 5, -0.5, 310, 57 }, 30, 210, 120, 6, 10 },
        { { 320, 568 }, { 6, 0, 308, 55 }, { 5, -0.5, 310, 57 }, 30, 210, 120, 6, 10 },
        { { 375, 667 }, { 8.5, 0, 358, 55 }, { 7.5, -0.5, 360, 57 }, 35, 252.5, 142.5, 8.5, 15 },
        { { 414, 736 }, { 8.5, 0, 397, 55 }, { 7.25, -1, 399.25, 57.5 }, 35, 291.5, 181.5, 8.5, 15 },
    };
    for (const auto& c : cases) {
        useScreen(c.screen);
        auto cell = makeCell();
        // A graph and an odds text are set so that the bar and the odds line are in use in the row
        // being measured.
        cell->setEventsGraph(std::make_shared<ResEventsGraph>());
        cell->startPanKouLabel()->setText("start");
        relayout(*cell);
        std::string size = std::to_string(int(c.screen.width)) + "x" + std::to_string(int(c.screen.height));
        EXPECT_EQ(cell->whiteBackgroundView()->frame(), c.white) << size;
        EXPECT_EQ(cell->roundCornerBackgroundView()->frame(), c.round) << size;
        EXPECT_EQ(cell->statusContentView()->frame(), (kit::Rect { 10, 0, c.statusWidth, 55 })) << size;
        // The columns follow each other without gaps: status from 10, then 20 each for score and
        // corner, and the rest for the info column up to the edge of the white background.
        EXPECT_EQ(cell->scoreContentView()->frame(), (kit::Rect { 10 + c.statusWidth, 0, 20, 55 })) << size;
        EXPECT_EQ(cell->cornerContentView()->frame(), (kit::Rect { 30 + c.statusWidth, 0, 20, 55 })) << size;
        EXPECT_EQ(cell->otherInfoContentView()->frame().x(), 50 + c.statusWidth) << size;
        EXPECT_EQ(cell->otherInfoContentView()->frame().maxX(), c.white.maxX()) << size;
        EXPECT_EQ(cell->addFavButton()->frame().x(), c.starX) << size;
        EXPECT_EQ(cell->startPanKouLabel()->frame().x(), c.oddsX) << size;
        // The bar runs from 7 to a gap before the star: on 320 that is 210 - 10 - 7 = 193 wide.
        EXPECT_EQ(cell->eventGraphView()->frame(), (kit::Rect { 7, 22.5, c.starX - c.graphGap - 7, 10 })) << size;
        EXPECT_EQ(cell->bottomLineView()->frame(), (kit::Rect { c.lineX, 54.5, c.white.width(), 0.5 })) << size;
        // The window lives through the whole loop, so each row is taken out before the next one is
        // built.
        cell->removeFromSuperview();
    }
}

TEST_F(RaceTableViewCellTest, AFreshRowShowsGreyStarsNoArrowNoBarAndEmptyLabels)
{
    auto cell = makeCell();
    EXPECT_EQ(imageName(cell->addFavButton()->imageForState(kit::ControlStateNormal)), "race_star_gray_normal");
    EXPECT_EQ(imageName(cell->addFavButton()->imageForState(kit::ControlStateSelected)), "race_star_gray_click");
    EXPECT_EQ(imageName(cell->addFavButton()->imageForState(kit::ControlStateHighlighted)), "race_star_gray_click");
    EXPECT_FALSE(cell->addFavButton()->isHidden());
    EXPECT_TRUE(cell->arrowImageView()->isHidden());
    EXPECT_TRUE(cell->eventGraphView()->isHidden());
    EXPECT_TRUE(cell->focusLabel()->isHidden());
    // A label that was never filled has no text at all, which is not the same as an empty text.
    EXPECT_FALSE(cell->hostNameLabel()->text().has_value());
    EXPECT_FALSE(cell->isLastRow());
    EXPECT_FALSE(cell->whiteBackgroundView()->isHidden());
    EXPECT_TRUE(cell->roundCornerBackgroundView()->isHidden());
    EXPECT_FALSE(cell->bottomLineView()->isHidden());
}

TEST_F(RaceTableViewCellTest, FlagsChangeWhatTheRowShows)
{
    auto cell = makeCell();
    // The last row swaps the square white background for the rounded one and drops its bottom
    // line; exactly one of the two backgrounds shows at a time.
    cell->setIsLastRow(true);
    EXPECT_TRUE(cell->whiteBackgroundView()->isHidden());
    EXPECT_TRUE(cell->bottomLineView()->isHidden());
    EXPECT_FALSE(cell->roundCornerBackgroundView()->isHidden());
    cell->setIsFinished(true);
    // Selecting the star must not bring it back: on a finished row the arrow takes its place
    // whatever the selection.
    cell->addFavButton()->setSelected(true);
    EXPECT_TRUE(cell->addFavButton()->isHidden());
    EXPECT_FALSE(cell->arrowImageView()->isHidden());
    cell->setIsFinished(false);
    EXPECT_FALSE(cell->addFavButton()->isHidden());
    EXPECT_TRUE(cell->arrowImageView()->isHidden());

    // Levels of 0 or less use the grey pair, higher ones the pair with their number. A level
    // without pictures, like 99, shows none and does not fall back to grey.
    struct Case {
        long level;
        const char* normal;
        const char* click;
    } levels[] = {
        { 0, "race_star_gray_normal", "race_star_gray_click" },
        { -3, "race_star_gray_normal", "race_star_gray_click" },
        { 1, "race_star_normal1", "race_star_click1" },
        { 3, "race_star_normal3", "race_star_click3" },
        { 99, "(none)", "(none)" },
    };
    // One row runs through all levels, so each step must also replace the pictures of the step
    // before, down to clearing them for 99.
    for (const auto& c : levels) {
        cell->setFocusRate(c.level);
        EXPECT_EQ(imageName(cell->addFavButton()->imageForState(kit::ControlStateNormal)), c.normal) << c.level;
        EXPECT_EQ(imageName(cell->addFavButton()->imageForState(kit::ControlStateSelected)), c.click) << c.level;
        EXPECT_TRUE(cell->focusLabel()->isHidden()) << c.level;
        relayout(*cell);
    }
}

TEST_F(RaceTableViewCellTest, StatusBadgesAndNamesAreLaidOutByTheirTexts)
{
    auto cell = makeCell();
    // 11 pt: ASCII 5.5 wide, lines 13.75 high; the status column is 30 wide on this screen.
    cell->statusLabel()->setText("67'");
    cell->hostRedCardLabel()->setText("1");
    cell->hostYellowCardLabel()->setText("2");
    cell->guestRedCardLabel()->setText("");
    cell->guestYellowCardLabel()->setText("3");
    // Far wider than the column, so the host name has to give way to its badges, while the short
    // guest name keeps its natural width.
    cell->hostNameLabel()->setText(std::string(40, 'H'));
    cell->guestNameLabel()->setText("Guest");
    relayout(*cell);
    // The minute text sits 2 right of the centre, at 8.75, while "HT" below is centred exactly, at
    // 9.5.
    EXPECT_EQ(cell->statusLabel()->frame().x(), (30 - 16.5) / 2 + 2);
    cell->statusLabel()->setText("HT");
    relayout(*cell);
    EXPECT_EQ(cell->statusLabel()->frame().x(), (30 - 11) / 2.0);

    // 9 pt badges: a digit is 4.5 wide, plus 3; an empty one has no size.
    EXPECT_EQ(cell->hostRedCardLabel()->frame().size, (kit::Size { 7.5, 11.25 }));
    EXPECT_EQ(cell->guestRedCardLabel()->frame().size, (kit::Size { 0, 0 }));
    // Odds column at 120: room 108, less 5 + 7.5 for the red badge, less 7.5 + 2 for the yellow.
    EXPECT_EQ(cell->hostNameLabel()->frame().width(), 108 - 12.5 - 9.5);
    EXPECT_EQ(cell->hostRedCardLabel()->frame().x(), cell->hostNameLabel()->frame().maxX() + 5);
    EXPECT_EQ(cell->hostYellowCardLabel()->frame().x(), cell->hostRedCardLabel()->frame().maxX() + 2);
    EXPECT_EQ(cell->hostRedCardLabel()->frame().midY(), cell->hostNameLabel()->frame().midY());
    // Without a red badge the yellow one sits 5 right of the name.
    EXPECT_EQ(cell->guestNameLabel()->frame().width(), 30);
    EXPECT_EQ(cell->guestYellowCardLabel()->frame().x(), 7 + 30 + 5);
    EXPECT_LE(cell->hostYellowCardLabel()->frame().maxX(), cell->startPanKouLabel()->frame().x());
    // No bar: the names share the height in thirds.
    EXPECT_EQ(cell->hostNameLabel()->frame().y(), (55 - 15 - 15) / 3.0);
    EXPECT_EQ(cell->guestNameLabel()->frame().maxY(), 55 - (55 - 15 - 15) / 3.0);
}

TEST_F(RaceTableViewCellTest, TheRightHandLinesEndBeforeTheStarOrTheArrow)
{
    // 10 pt: ASCII 5 wide, other characters 10. The lines start at the odds column (120 on a
    // screen 320 wide, 142.5 on one 375 wide) and end 3 points before the star (at 210 and 252.5)
    // or, on a finished row, the arrow (at 212 and 254.5).
    const std::string narrowLong = "初盘：-0.75/2.5/10.5"; // 100 wide
    const std::string wideLong = "初盘：-0.75 / 2.5 / 10.5"; // 120 wide
    // The arrow stands 2 points further right than the star, so a finished row has 89 points for
    // the line on the narrow screen instead of 87. The short line needs 3 x 10 + 5 x 5 = 55 and
    // keeps that width, because the limit only cuts and never stretches.
    struct Case {
        const char* name;
        kit::Size screen;
        bool finished;
        bool live;
        std::string line;
        double width;
    } cases[] = {
        { "narrow, star", { 320, 568 }, false, false, narrowLong, 210 - 3 - 120 },
        { "narrow, arrow", { 320, 568 }, true, false, narrowLong, 212 - 3 - 120 },
        { "narrow, live", { 320, 568 }, false, true, narrowLong, 210 - 3 - 120 },
        { "narrow, short line", { 320, 568 }, true, false, "初盘：0/1/-", 55 },
        { "wide, star", { 375, 667 }, false, false, wideLong, 252.5 - 3 - 142.5 },
        { "wide, arrow", { 375, 667 }, true, false, wideLong, 254.5 - 3 - 142.5 },
        { "wide, live", { 375, 667 }, false, true, wideLong, 252.5 - 3 - 142.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.screen);
        auto cell = makeCell();
        cell->setIsFinished(c.finished);
        cell->setIsLiveRace(c.live);
        cell->startTimeLabel()->setText("2026/12/16 02:30");
        cell->livePanKouLabel()->setText(c.line);
        cell->startPanKouLabel()->setText(c.line);
        relayout(*cell);

        // The two branches are different view classes, and the cast gives them the common base
        // type that the conditional operator needs.
        const auto& mark = c.finished ? static_cast<const kit::View&>(*cell->arrowImageView()) : *cell->addFavButton();
        ASSERT_FALSE(mark.isHidden());
        // A live row shows the live odds on its upper line, any other row the start time; the
        // starting odds are on the lower line in both.
        const auto& top = c.live ? cell->livePanKouLabel() : cell->startTimeLabel();
        for (const auto& line : { top, cell->startPanKouLabel() }) {
            EXPECT_LT(line->frame().maxX(), mark.frame().x()) << line->text().value_or("");
            // Only the frame is limited. The label keeps its whole text, so a wider layout can
            // show it again.
            EXPECT_EQ(line->text(), c.live || line == cell->startPanKouLabel() ? c.line : "2026/12/16 02:30") << "the label cuts it as it draws";
        }
        EXPECT_EQ(cell->startPanKouLabel()->frame().width(), c.width);
        // Sixteen characters of 5 points make 80, less than the 87 available in the tightest case.
        EXPECT_EQ(top->frame().width(), c.live ? c.width : 80) << "the start time fits";
        cell->removeFromSuperview();
    }
}

TEST_F(RaceTableViewCellTest, ContentIsShownWholeAndAReusedRowKeepsNothingOfTheMatchBefore)
{
    // This content fills fields that the second one leaves unset, such as corners, cards, odds,
    // graph and highlight, so anything the row fails to reset is visible after the switch.
    RaceRowContent live;
    live.isLiveRace = true;
    live.focusRate = 2;
    live.isFaved = true;
    live.eventsGraph = std::make_shared<ResEventsGraph>();
    live.status = "67'";
    live.statusColor = ColorAdditional::textRedColor();
    live.hostName = "Host";
    live.guestName = "Guest";
    live.hostNameBackground = kit::Color::colorWithHexRGB(RaceRowContent::HighlightColor);
    live.hostScore = "2";
    live.guestScore = "1";
    live.hostCorner = "6";
    live.guestCorner = "3";
    live.hostYellowCard = "1";
    live.guestRedCard = "2";
    live.startTime = "2026/12/16 02:30";
    live.startPanKou = "start line";
    live.startPanKouColor = ColorAdditional::tableCellTextGrayColor();
    live.livePanKou = "live line";
    live.livePanKouColor = ColorAdditional::textGreenColor();
    RaceRowContent finished;
    finished.isLastRow = true;
    finished.isFinished = true;
    finished.status = "全";
    finished.statusColor = ColorAdditional::tableCellTextGrayColor();
    finished.hostName = "Other host";
    finished.guestName = "Other guest";
    finished.hostScore = "0";
    finished.guestScore = "0";
    finished.startTime = "2026/12/15 20:00";
    finished.startTimeColor = ColorAdditional::tableCellTextGrayColor();

    auto cell = makeCell();
    // Turns the visible state of the row into one line: eleven labels, the upper and lower info
    // line, then words for the flags and the star picture. Empty labels keep their bar, so
    // positions stay readable: "|1|||2" is a yellow card for the host, nothing for the next two
    // badges and a red card for the guest.
    auto shows = [&](const char* what) {
        relayout(*cell);
        std::string out = what;
        for (const auto* label : { cell->statusLabel().get(), cell->hostNameLabel().get(), cell->guestNameLabel().get(), cell->hostScoreLabel().get(),
                 cell->guestScoreLabel().get(), cell->hostCornerLabel().get(), cell->guestCornerLabel().get(), cell->hostYellowCardLabel().get(),
                 cell->guestYellowCardLabel().get(), cell->hostRedCardLabel().get(), cell->guestRedCardLabel().get() })
            out += "|" + label->text().value_or("");
        // Follows the row's own live flag, so a flag left over from the match before would print
        // the wrong line.
        const auto& top = cell->isLiveRace() ? cell->livePanKouLabel() : cell->startTimeLabel();
        out += "|" + top->text().value_or("") + "|" + cell->startPanKouLabel()->text().value_or("");
        // A cleared highlight has to read as the clear colour, so a colour left behind would add
        // the word.
        out += cell->hostNameLabel()->backgroundColor() == kit::Color::clearColor() ? "" : " highlighted";
        out += cell->addFavButton()->isHidden() ? " arrow" : (cell->addFavButton()->isSelected() ? " star on" : " star off");
        out += cell->eventGraphView()->isHidden() ? "" : " graph";
        out += cell->roundCornerBackgroundView()->isHidden() ? "" : " last";
        out += " " + imageName(cell->addFavButton()->imageForState(kit::ControlStateNormal));
        return out;
    };

    cell->setContent(live);
    EXPECT_EQ(shows("live"), "live|67'|Host|Guest|2|1|6|3|1|||2|live line|start line highlighted star on graph race_star_normal2");
    EXPECT_EQ(cell->statusLabel()->textColor(), ColorAdditional::textRedColor());
    EXPECT_EQ(cell->livePanKouLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_TRUE(cell->startTimeLabel()->isHidden());
    EXPECT_FALSE(cell->livePanKouLabel()->isHidden());

    // The same row takes the new content directly, with no reset call in between, so setContent
    // alone must clear the old values, including the star level and its selection.
    cell->setContent(finished);
    // The seven bars after the scores are the six empty corner and card labels and the start of
    // the time; the bar after the time belongs to the empty starting odds.
    EXPECT_EQ(shows("finished"), "finished|全|Other host|Other guest|0|0|||||||2026/12/15 20:00| arrow last race_star_gray_normal");
    EXPECT_EQ(cell->statusLabel()->textColor(), ColorAdditional::tableCellTextGrayColor());
    EXPECT_TRUE(cell->livePanKouLabel()->isHidden());
    EXPECT_FALSE(cell->startTimeLabel()->isHidden());
}

TEST_F(RaceTableViewCellTest, TheStarGoesThroughTheLoginGateToTheDelegate)
{
    auto cell = makeCell();
    auto delegate = std::make_shared<CountingDelegate>();
    cell->setDelegate(delegate);

    // Without a session the tap opens the login and ends there: the delegate hears nothing.
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
    EXPECT_EQ(openers->count("login"), 1);
    EXPECT_EQ(delegate->taps, 0);
    EXPECT_FALSE(cell->addFavButton()->isSelected());

    NetworkManager::manager().setSession(makeSession());
    // The tap made before the login is not repeated once a session exists, so the delegate has
    // counted one tap after this second one.
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
    EXPECT_EQ(openers->count("login"), 1);
    EXPECT_EQ(delegate->taps, 1);
    // The row never changes the star itself.
    EXPECT_FALSE(cell->addFavButton()->isSelected());

    auto log = kit::AnalyticsReporter::shared().log();
    // Both taps are recorded, including the one that only led to the login, so the event is not
    // tied to the delegate call.
    EXPECT_EQ(std::count(log.begin(), log.end(), "event race_fav_click"), 2);

    // Without a delegate nothing more happens.
    cell->setDelegate({});
    // The tap still lands on the button; the row has to check for a delegate before calling it.
    EXPECT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
}

TEST_F(RaceTableViewCellTest, TheRowOfAMatchNotBegunHasNoScoreColumns)
{
    // The status column is 35 wide on this screen, so the info column starts at 10 + 35 = 45
    // instead of 85 and takes over the 40 points of the two hidden columns.
    useScreen({ 375, 667 });
    auto cell = makeCell<BeginSoonRaceTableViewCell>();
    EXPECT_TRUE(cell->scoreContentView()->isHidden());
    EXPECT_TRUE(cell->cornerContentView()->isHidden());
    EXPECT_EQ(cell->otherInfoContentView()->frame().x(), 45);
}

TEST_F(RaceTableViewCellTest, TheSectionHeaderInsetsItsBackgroundAndCutsLongNames)
{
    // The inset matches the x of the white background of the rows at each size, so header and rows
    // line up at the edges.
    struct Case {
        kit::Size screen;
        double inset;
    } cases[] = { { { 320, 480 }, 6 }, { { 320, 568 }, 6 }, { { 375, 667 }, 8.5 }, { { 414, 736 }, 8.5 } };
    for (const auto& c : cases) {
        useScreen(c.screen);
        auto header = std::make_shared<RaceTableSectionHeaderView>("header");
        const double w = c.screen.width;
        header->setFrame({ 0, 0, w, 20 });
        header->leagueNameLabel()->setText("Premier");
        header->layoutIfNeeded();
        EXPECT_EQ(RaceTableSectionHeaderViewTestApi(*header).backgroundImageView()->frame(), (kit::Rect { c.inset, 0, w - 2 * c.inset, 20 }));
        EXPECT_EQ(header->leagueNameLabel()->frame(), (kit::Rect { c.inset + 5, (20 - 12.5) / 2, 35, 12.5 }));
        EXPECT_EQ(header->lineView()->frame(), (kit::Rect { c.inset, 19.5, w - 2 * c.inset, 0.5 }));
        header->leagueNameLabel()->setText(std::string(200, 'L'));
        header->setNeedsLayout();
        header->layoutIfNeeded();
        // The name would need 1000 points. It is held to the header width less the inset and 5
        // points on both sides, which is 320 - 22 = 298 on the narrow screens.
        EXPECT_EQ(header->leagueNameLabel()->frame().width(), w - 2 * (c.inset + 5));
    }
}

}
