// The pieces of the match detail: the head in its three states, the time-line bar, the attack
// statistics, the odds-history rows and the snap of the collapsing head.
#include "detail/PanKouHistoryRowContent.h"
#include "detail/RaceAttackDataContentView.h"
#include "detail/RaceAttackDataWithQiuQuanView.h"
#include "detail/RaceDetailHeadView.h"
#include "detail/RaceDetailViewController.h"
#include "detail/RaceEventsGraphView.h"
#include "kit/base/Localization.h"
#include "service/models/ResCornerPanKouData.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRangPanKouData.h"
#include "service/models/ResWinLosePanKouData.h"
#include "tests/detail/RaceAttackDataViewTestApi.h"
#include "tests/detail/RaceDetailHeadViewTestApi.h"
#include "tests/detail/RaceDetailViewControllerTestApi.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/UITest.h"
#include "ui/ColorAdditional.h"
#include "ui/races/EventsTimelineGeometry.h"

#include <gtest/gtest.h>

namespace {

// Turns the stored answer of that name into the record the views are fed with. The result of
// answerPart is dereferenced without a check, so a test must pass a name that it can resolve.
std::shared_ptr<ResRaceDetailData> detailRecord(std::string_view name)
{
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart(name, ""));
}

kit::Color hexColor(const char* text)
{
    return kit::Color::colorWithHexRGB(text);
}

// Adds nothing of its own: TEST_F needs a class under this name to form the suite, and the screen
// setup the tests use comes with the base.
class RaceDetailViewsTest : public testsupport::UITest { };

// Feeds one stored answer per case to a new head, lays it out at the case's width and compares
// height, colours, texts and visibility. The same answers return at 320 and 375 because the
// opening line drops the spaces around its slashes on the narrow screen: "0.5/2.5/9.5" against
// "0.5 / 2.5 / 9.5".
TEST_F(RaceDetailViewsTest, TheHeadInItsThreeStatesAtBothWidths)
{
    struct Case {
        const char* answer;
        kit::Size screen;
        // The full height of the head. In the sums, 179 and 147 are the two heights the statistics
        // block reports in StatisticsFiguresAndBars, with its qiuQuan row shown and hidden. The
        // bare answer's 163 is 24 more than the 139 before the start; it shows the events graph,
        // which the shorter head hides.
        double height;
        const char* score;
        kit::Color scoreColor;
        kit::Color statusColor;
        // The three flags say what must be visible, while the views answer isHidden, hence the
        // negations in the checks below.
        bool graph;
        bool attack;
        bool tipButton;
        std::string info;
        std::string opening;
    };
    const auto green = ColorAdditional::textGreenColor();
    const Case cases[] = {
        { "race/view@notbegun", { 320, 568 }, 139, "0", hexColor("9097A0"), green, false, false, true, kit::localizedString("race_not_start"), "初盘：0.5/2.5/9.5" },
        { "race/view@notbegun", { 375, 667 }, 139, "0", hexColor("9097A0"), green, false, false, true, kit::localizedString("race_not_start"), "初盘：0.5 / 2.5 / 9.5" },
        { "race/view", { 320, 568 }, 66 + 179, "1", hexColor("FFC73A"), hexColor("F91515"), true, true, false, "", "初盘：0.5/2.5/9.5" },
        { "race/view", { 375, 667 }, 66 + 179, "1", hexColor("FFC73A"), hexColor("F91515"), true, true, false, "", "初盘：0.5 / 2.5 / 9.5" },
        { "race/view@finished", { 375, 667 }, 66 + 147, "2", hexColor("FFC73A"), hexColor("9097A0"), true, true, false, "", "初盘：0.5 / 2.5 / 9.5" },
        { "race/view@bare", { 320, 568 }, 163, "1", hexColor("FFC73A"), hexColor("F91515"), true, false, false, kit::localizedString("race_detail_no_attact_data"), "初盘：0.5/2.5/9.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " at " + std::to_string(c.screen.width));
        // Set before the head is built and fed, because the expected opening text depends on the
        // screen width.
        useScreen(c.screen);
        auto head = std::make_shared<RaceDetailHeadView>();
        head->setRaceDetailData(detailRecord(c.answer));
        // The data has to be in place first: the head works out its height from it, and that
        // height becomes the frame. The explicit layout pass then places the subviews, so the
        // frames read below are settled.
        head->setFrame({ 0, 0, c.screen.width, head->getHeaderViewHeight() });
        head->layoutIfNeeded();
        EXPECT_EQ(head->getHeaderViewHeight(), c.height);
        EXPECT_EQ(head->hostScoreLabel()->text(), c.score);
        EXPECT_EQ(head->hostScoreLabel()->textColor(), c.scoreColor);
        EXPECT_EQ(head->scoreDashLabel()->textColor(), c.scoreColor);
        EXPECT_EQ(head->statusLabel()->textColor(), c.statusColor);
        EXPECT_EQ(!head->eventsGraphView()->isHidden(), c.graph);
        EXPECT_EQ(!head->attackContentView()->isHidden(), c.attack);
        EXPECT_EQ(!head->recommendButton()->isHidden(), c.tipButton);
        // A label without text and one with an empty text both count as "no info" here.
        EXPECT_EQ(head->infoLabel()->text().value_or(""), c.info);
        EXPECT_EQ(head->startPanKouLabel()->text(), c.opening);
        EXPECT_EQ(head->topInfoContentView()->frame().height(), 42) << "the upper block the fixed heights fit";
        // Nothing of the upper block reaches past the head's sides, and the names stay beside the
        // score plate.
        const double plateLeft = head->scoreBackgroundImageView()->frame().minX();
        EXPECT_LE(head->hostNameLabel()->frame().maxX(), plateLeft);
        EXPECT_GE(head->guestNameLabel()->frame().minX(), head->scoreBackgroundImageView()->frame().maxX());
        // A hidden label is skipped, since its frame does not matter to what the user sees. The
        // start time, for one, is hidden for the running match.
        for (auto* label : { head->startPanKouLabel().get(), head->startTimeLabel().get(), head->livePanKouLabel().get() }) {
            if (!label->isHidden()) {
                EXPECT_GE(label->frame().minX(), 0);
                EXPECT_LE(label->frame().maxX(), c.screen.width);
            }
        }
        if (c.tipButton) {
            // Reached by the two cases before the start. The info text begins 16 below the upper
            // block, whose height of 42 was checked above, so its top is at 58.
            EXPECT_EQ(head->recommendButton()->frame().size, (kit::Size { 85, 27 }));
            EXPECT_EQ(head->infoLabel()->frame().minY(), 42 + 16);
        }
    }
}

// Uses the record of a running match at the wide screen to check the live odds line and the row of
// card badges, whose positions build on one another from left to right.
TEST_F(RaceDetailViewsTest, TheHeadsLiveLineAndCards)
{
    useScreen({ 375, 667 });
    auto data = detailRecord("race/view");
    // With false as second argument the parts are joined by spaced slashes, the same form the
    // opening line takes at width 375.
    EXPECT_EQ(RaceDetailHeadViewTestApi::liveOddsLine(*data, false), "即时：0.25 / 2.75 / 10");
    auto head = std::make_shared<RaceDetailHeadView>();
    head->setRaceDetailData(data);
    head->setFrame({ 0, 0, 375, head->getHeaderViewHeight() });
    head->layoutIfNeeded();
    EXPECT_EQ(head->livePanKouLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_TRUE(head->startTimeLabel()->isHidden());
    // The host has a yellow card and no red one: the corner sits one gap after the yellow badge.
    EXPECT_EQ(head->hostYellowCardLabel()->text(), "1");
    // No card gives an empty text rather than "0".
    EXPECT_EQ(head->hostRedCardLabel()->text(), "");
    // The badge is 10.5 high and stands on the line y = 37, so its top is at 26.5.
    EXPECT_EQ(head->hostYellowCardLabel()->frame(), (kit::Rect { 10, 37 - 10.5, 9, 10.5 }));
    // This and the next check chain the row: the red badge starts at 10 + 9 + 5 = 24, a gap of 5
    // after the yellow one, and the corner image starts where the red badge ends, whatever its
    // width.
    EXPECT_EQ(head->hostCornerImageView()->frame().minX(), head->hostRedCardLabel()->frame().maxX());
    EXPECT_EQ(head->hostRedCardLabel()->frame().minX(), 10 + 9 + 5);
}

// Checks the arithmetic of the time line without any view: where icons stand, how far the bar is
// filled and where the ticks go, including matches without a length.
TEST_F(RaceDetailViewsTest, TimelineGeometry)
{
    struct Case {
        const char* name;
        std::vector<long> minutes;
        long fullTime;
        std::vector<double> centres;
    };
    // A centre is minute / full time * 300, held within 0 and 300: 23 of 90 gives 76.67 and 95
    // gives 300. An event in the same minute as the one before moves right by 2, counted from its
    // own place, so a third event at 23 lands on 78.67 again and not on 80.67. The first event is
    // compared with minute 0, which is why 0 and -5 both end at 2. Minutes are compared, not
    // places: with no length, 10 and 20 both stay at 0 and just the repeated 10 moves.
    const Case cases[] = {
        { "at their minutes", { 45, 90 }, 90, { 150, 300 } },
        { "same minute nudged once", { 23, 23, 23 }, 90, { 76.666666666666671, 78.666666666666671, 78.666666666666671 } },
        { "a first event at 0 is nudged", { 0 }, 90, { 2 } },
        { "after the end at the end", { 95 }, 90, { 300 } },
        { "negative minutes at the start", { -5, 10 }, 90, { 2, 33.333333333333336 } },
        { "no length: all at the start", { 10, 10, 20 }, 0, { 0, 2, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 is the width of the line and 2 the nudge for a repeated minute.
        auto centres = EventsTimelineGeometry::iconCentres(c.minutes, 300, c.fullTime, 2);
        // Stops the case on a wrong count, since the loop below indexes both lists by the same k.
        ASSERT_EQ(centres.size(), c.centres.size());
        for (size_t k = 0; k < centres.size(); ++k)
            EXPECT_DOUBLE_EQ(centres[k], c.centres[k]) << k;
    }
    // 45 of 90 minutes fill half of 300. The three calls after it show that a match at 0, one
    // without a length and one with a negative minute fill nothing.
    EXPECT_EQ(EventsTimelineGeometry::fillWidth(300, 45, 90), 150);
    EXPECT_EQ(EventsTimelineGeometry::fillWidth(300, 0, 90), 0);
    EXPECT_EQ(EventsTimelineGeometry::fillWidth(300, 30, 0), 0);
    EXPECT_EQ(EventsTimelineGeometry::fillWidth(300, -3, 90), 0);
    // Ticks stand at each fifth minute strictly inside the match: 5 to 85 makes 17 of them for 90
    // minutes. A length of 10 has one at minute 5, the middle, and a length of 5 has none because
    // its tick would fall on the end.
    EXPECT_EQ(EventsTimelineGeometry::tickCentres(300, 90).size(), 17u);
    EXPECT_EQ(EventsTimelineGeometry::tickCentres(300, 10), std::vector<double> { 150 });
    EXPECT_TRUE(EventsTimelineGeometry::tickCentres(300, 5).empty());
}

// Runs the same geometry through the real view, where each centre is shifted by the left margin of
// 10.
TEST_F(RaceDetailViewsTest, TheBarPlacesFillIconsAndTicksInsideItsMargins)
{
    useScreen({ 375, 667 });
    auto graph = std::make_shared<ResEventsGraph>();
    graph->setFullTime(90);
    graph->setStatus(45);
    ModelList<ResEvent> events { std::vector<std::shared_ptr<ResEvent>> {} };
    // Two events share minute 30 to bring out the nudge, and their types differ to bring out the
    // lower icon. The yellow card and the negative minute are the events that get no image and no
    // place of their own on the line.
    for (auto [minute, type] : { std::pair { 30L, "goal" }, { 30L, "host_goal" }, { 50L, "yellow_card" }, { -4L, "red_card" } }) {
        auto event = std::make_shared<ResEvent>();
        event->setStatus(minute);
        event->setType(std::string(type));
        events->push_back(event);
    }
    graph->setEvents(events);
    auto bar = std::make_shared<RaceEventsGraphView>(kit::Rect { 0, 0, 375, 24 });
    bar->setEventsGraph(graph);
    bar->layoutIfNeeded();
    // A margin of 10 on both sides leaves 375 - 20 = 355 for the line, and the 6 above it leaves
    // 18 of the height of 24.
    EXPECT_EQ(bar->backgroundBarView()->frame(), (kit::Rect { 10, 6, 355, 18 }));
    EXPECT_EQ(bar->gradientLayer()->frame().width(), 355.0 / 2);
    // One view per event, the undrawn yellow card included, so an icon's index is its event's
    // index. The checks below depend on that.
    ASSERT_EQ(bar->imageViews().size(), 4u);
    const auto& icons = bar->imageViews();
    EXPECT_DOUBLE_EQ(icons[1]->frame().midX(), icons[0]->frame().midX() + 2);
    EXPECT_EQ(icons[1]->frame().minY(), icons[0]->frame().minY() + 2) << "a side's goal sits lower";
    EXPECT_FALSE(icons[2]->image()) << "a yellow card is not drawn";
    // The minute counts as 0, and the event before it was at 50, so there is no nudge: 0 plus the
    // margin of 10. As a first event it would have been nudged, as in TimelineGeometry.
    EXPECT_DOUBLE_EQ(icons[3]->frame().midX(), 10) << "a negative minute stands at the start";
    EXPECT_EQ(bar->lineImageViews().size(), 17u);

    // Without a length nothing divides by zero: no fill, icons at the start.
    graph->setFullTime(0);
    // The graph object is the same one, changed in place, so it is handed over again and laid out
    // before the new positions are read.
    bar->setEventsGraph(graph);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->gradientLayer()->frame().width(), 0);
    EXPECT_TRUE(bar->lineImageViews().empty());
    EXPECT_DOUBLE_EQ(bar->imageViews()[0]->frame().midX(), 10);
}

// Goes from the bare figures and widths to one laid-out row and then to the block of rows, whose
// height depends on the data.
TEST_F(RaceDetailViewsTest, StatisticsFiguresAndBars)
{
    struct Case {
        long host;
        long guest;
        bool percent;
        const char* hostText;
        const char* guestText;
        double hostWidth;
        double guestWidth;
    };
    // Each side gets its share of the sum: 1 to 2 is 100 and 200 of 300, written as 33% and 67%. A
    // sum of 0 has no share, so the bar is split in half; the percentage then reads 50% on both
    // sides, while plain figures still read 0.
    const Case cases[] = {
        { 1, 2, true, "33%", "67%", 100, 200 },
        { 3, 0, true, "100%", "0%", 300, 0 },
        { 0, 0, true, "50%", "50%", 150, 150 },
        { 0, 0, false, "0", "0", 150, 150 },
        { 1, 1, false, "1", "1", 150, 150 },
        { 7, 3, false, "7", "3", 210, 90 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.host) + ":" + std::to_string(c.guest));
        auto [hostText, guestText] = RaceAttackDataViewTestApi::figureTexts(c.host, c.guest, c.percent);
        EXPECT_EQ(hostText, c.hostText);
        EXPECT_EQ(guestText, c.guestText);
        auto [hostWidth, guestWidth] = RaceAttackDataViewTestApi::partWidths(c.host, c.guest, 300);
        EXPECT_DOUBLE_EQ(hostWidth, c.hostWidth);
        EXPECT_DOUBLE_EQ(guestWidth, c.guestWidth);
    }

    useScreen({ 375, 667 });
    auto row = std::make_shared<RaceAttackDataView>(kit::Rect { 0, 0, 320, 32 });
    row->setHostCount(1, 2);
    row->layoutIfNeeded();
    // The line is inset by 10 on both sides and lies on the bottom edge of the row: 28 + 4 = 32.
    EXPECT_EQ(row->backgroundLineView()->frame(), (kit::Rect { 10, 28, 300, 4 }));
    // The coloured parts are measured inside the line, so the host's part starts at 0 and not at
    // 10, and the guest's starts where it ends.
    EXPECT_EQ(row->hostProgressLayer()->frame(), (kit::Rect { 0, 0, 100, 4 }));
    EXPECT_EQ(row->guestProgressLayer()->frame(), (kit::Rect { 100, 0, 200, 4 }));
    row->setIsShowPercentage(true);
    EXPECT_EQ(row->hostCountLabel()->text(), "1") << "the flag waits for the next figures";

    auto block = std::make_shared<RaceAttackDataWithQiuQuanView>();
    auto attack = std::make_shared<ResAttack>();
    // A record without the two qiuQuan figures hides that row. Once they are set, the block grows
    // from 147 to 179, by 32, which is the height given to the single row above.
    block->setAttackData(attack);
    EXPECT_EQ(block->getViewHeight(), 147);
    EXPECT_TRUE(block->qiuQuanView()->isHidden());
    attack->setHostQiuQuan(55);
    attack->setGuestQiuQuan(45);
    block->setAttackData(attack);
    EXPECT_EQ(block->getViewHeight(), 179);
    EXPECT_EQ(block->qiuQuanView()->hostCountLabel()->text(), "55%");
    EXPECT_EQ(std::make_shared<RaceAttackDataContentView>()->getViewHeight(), 135);
}

// Builds rows from pairs of neighbouring snapshots and checks the five texts and the colours that
// mark a change.
TEST_F(RaceDetailViewsTest, OddsHistoryRows)
{
    using Market = PanKouHistoryRowContent::Market;
    // The line and the guest's odds are fixed, so a difference between two cases comes from the
    // minute, the score, the host's odds or the trend.
    auto rang = [](double minute, long host, long guest, float hostSp, std::optional<long> trend) {
        auto snapshot = std::make_shared<ResRangPanKouData>();
        snapshot->setStatus(minute);
        snapshot->setHostGoal(host);
        snapshot->setGuestGoal(guest);
        snapshot->setHostRangfen("0.5");
        snapshot->setHostRangfenSp(hostSp);
        snapshot->setGuestRangfenSp(0.9f);
        // Left unset when absent, because a trend of 0 has a meaning of its own: it marks the line
        // as changed, while no trend marks nothing.
        if (trend)
            snapshot->setTrend(*trend);
        return snapshot;
    };
    const auto red = hexColor("F04124");
    const std::string empty = kit::localizedString("empty");
    struct Case {
        const char* name;
        std::shared_ptr<ResPanKouDataBase> snapshot;
        std::shared_ptr<ResPanKouDataBase> previous;
        // In order: minute, score, host odds, line, guest odds. An unset colour further down means
        // the cell has no background.
        std::array<std::string, 5> texts;
        std::optional<kit::Color> score;
        std::optional<kit::Color> odds;
        std::optional<kit::Color> line;
        kit::Color minute;
    };
    // The marks follow the trend, not a comparison of values: odds and line are equal in both
    // snapshots, yet 1 gives an up arrow, -1 a down arrow and 0 a red line. The score is compared
    // with the previous snapshot, or with 0:0 for the oldest one, so 1:1 without a predecessor is
    // red. Odds of 0 read as the empty text.
    const Case cases[] = {
        { "before kick-off", rang(0, 0, 0, 0.9f, std::nullopt), nullptr, { empty, "-", "0.900", "0.5", "0.900" }, std::nullopt, std::nullopt, std::nullopt, ColorAdditional::textBlackColor() },
        { "oldest at 1:0 against 0:0", rang(12, 1, 0, 0.9f, std::nullopt), nullptr, { "12'", "1:0", "0.900", "0.5", "0.900" }, red, std::nullopt, std::nullopt, kit::Color::redColor() },
        { "2:1 over 1:1", rang(67, 2, 1, 0.9f, 5), rang(60, 1, 1, 0.9f, 5), { "67'", "2:1", "0.900", "0.5", "0.900" }, red, std::nullopt, std::nullopt, kit::Color::redColor() },
        { "1:1 over 1:1", rang(67, 1, 1, 0.9f, 5), rang(60, 1, 1, 0.9f, 5), { "67'", "1:1", "0.900", "0.5", "0.900" }, std::nullopt, std::nullopt, std::nullopt, kit::Color::redColor() },
        { "a rise", rang(67, 1, 1, 0.9f, 1), rang(60, 1, 1, 0.9f, 1), { "67'", "1:1", "0.900↑", "0.5", "0.900" }, std::nullopt, hexColor("D8F0E1"), std::nullopt, kit::Color::redColor() },
        { "a fall", rang(67, 1, 1, 0.9f, -1), rang(60, 1, 1, 0.9f, 1), { "67'", "1:1", "0.900↓", "0.5", "0.900" }, std::nullopt, hexColor("FCD9D3"), std::nullopt, kit::Color::redColor() },
        { "a changed line", rang(67, 1, 1, 0.9f, 0), rang(60, 1, 1, 0.9f, 1), { "67'", "1:1", "0.900", "0.5", "0.900" }, std::nullopt, std::nullopt, red, kit::Color::redColor() },
        { "no trend is no change", rang(67, 1, 1, 0.9f, std::nullopt), rang(60, 1, 1, 0.9f, 1), { "67'", "1:1", "0.900", "0.5", "0.900" }, std::nullopt, std::nullopt, std::nullopt, kit::Color::redColor() },
        { "no odds", rang(67, 1, 1, 0, 2), nullptr, { "67'", "1:1", empty, "0.5", "0.900" }, red, std::nullopt, std::nullopt, kit::Color::redColor() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous snapshot is null for the oldest row, which make accepts.
        auto row = PanKouHistoryRowContent::make(Market::Rang, *c.snapshot, c.previous.get());
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(row.texts[k], c.texts[k]) << k;
        EXPECT_EQ(row.scoreBackground, c.score);
        EXPECT_EQ(row.oddsBackground, c.odds);
        EXPECT_EQ(row.lineBackground, c.line);
        EXPECT_EQ(row.minuteColor, c.minute);
    }

    // Corners count corners; win-draw-lose shows its texts as sent.
    auto corner = std::make_shared<ResCornerPanKouData>();
    corner->setStatus(30);
    corner->setHostCorner(4);
    corner->setGuestCorner(1);
    auto earlier = std::make_shared<ResCornerPanKouData>();
    earlier->setHostCorner(4);
    earlier->setGuestCorner(1);
    // Both snapshots stand at 4:1, so the score cell stays without a background.
    auto row = PanKouHistoryRowContent::make(Market::Corner, *corner, earlier.get());
    EXPECT_EQ(row.texts[1], "4:1");
    EXPECT_FALSE(row.scoreBackground);
    // These odds are texts already and keep their two decimals, unlike the three of the rows
    // above. The middle one is never set, so its cell shows the empty text.
    auto winLose = std::make_shared<ResWinLosePanKouData>();
    winLose->setHostSp("1.45");
    winLose->setGuestSp("6.50");
    row = PanKouHistoryRowContent::make(Market::WinLose, *winLose, nullptr);
    EXPECT_EQ(row.texts[2], "1.45");
    EXPECT_EQ(row.texts[3], empty);
    EXPECT_EQ(row.texts[4], "6.50");

    // The answer's snapshot without a "trend" key reads as no trend.
    auto data = detailRecord("race/view");
    const auto& list = *data->panKouData()->rangPanKouData();
    EXPECT_TRUE(list[0]->hasTrend());
    EXPECT_FALSE(list[3]->hasTrend());
}

// The limit depends on the state the drag began in. A distance of 100 from open ends collapsed,
// although from collapsed it would be past the 40 needed to open. The limits themselves, 40 and
// 160, leave the state as it was; one step further, at 41 and 159, changes it.
TEST_F(RaceDetailViewsTest, TheSnapAtTheEndOfADrag)
{
    struct Case {
        double distance;
        bool collapsed;
        bool endsCollapsed;
    };
    // A head 200 high: from collapsed more than 40 down opens; from open less than 160 collapses.
    const Case cases[] = {
        { 40, true, true },
        { 41, true, false },
        { 10, true, true },
        { 160, false, false },
        { 159, false, true },
        { 100, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.collapsed ? " from collapsed" : " from open"));
        EXPECT_EQ(RaceDetailViewControllerTestApi::snapsCollapsed(c.distance, 200, c.collapsed), c.endsCollapsed);
    }
}

}
