// The blocks of the match analysis on their own: the panel bases, the recent results and tag rates,
// the first-against-last odds tables with their marks and heights, and the goals and corners
// forecast at the narrow and the wider widths.
#include "detail/AnalysisBasicView.h"
#include "detail/AnalysisDataView.h"
#include "detail/AnalysisDetailInfoBaseView.h"
#include "detail/AnalysisLeftNameView.h"
#include "detail/AnalysisPanKouView.h"
#include "detail/HeaderView.h"
#include "detail/RaceAnalysisView.h"
#include "detail/RaceAnalysisViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/UITest.h"
#include "ui/ColorAdditional.h"
#include "ui/LabelView.h"

#include <gtest/gtest.h>

namespace {

using Trend = AnalysisPanKouView::Trend;

kit::Color hex(const char* text)
{
    return kit::Color::colorWithHexRGB(text);
}

std::string text(const kit::Label& label)
{
    return label.text().value_or("<none>");
}

std::string empty()
{
    return kit::localizedString("empty");
}

// race/view@blocks.json: match 1001 with last and first odds records of every market (home
// handicap odds 0.95 in both), its final score 3:1 (corners 7:2), a pre-match forecast and an
// in-play one.

// The match of race/view@blocks with its odds records changed, without the score and forecasts.
std::shared_ptr<ResRaceDetailData> oddsDetail(testsupport::JsonChanges changes)
{
    // The three removals go in front of the caller's own changes, so every odds test starts from a
    // match without score and forecasts. The list is taken by value: the insert touches this
    // call's copy only, and a const table of cases can hand in its records unchanged.
    changes.insert(changes.begin(), { { "/race/race_end", "undefined" }, { "/before", "undefined" }, { "/realtime", "undefined" } });
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart("race/view@blocks", "", changes));
}

// The home handicap odds of the last ("race_start") or first ("race_start_first") record.
testsupport::JsonChange homeOdds(const std::string& record, const char* odds)
{
    // The odds pass through jsonString because the record carries them as text; that is also what
    // lets a test tell "1.80" from "1.8" in the label.
    return { "/race/" + record + "/rangfen_host_sp", testsupport::jsonString(odds) };
}

class AnalysisViewsTest : public testsupport::UITest { };

// The bases report fixed heights whatever frame they are given: the panel is 300 high here and the
// name column 10, yet both answer 84. That is a 20 point strip plus two rows of 32.
TEST_F(AnalysisViewsTest, PanelBasesKeepTheirHeightsAndOneSeparator)
{
    HeaderView section;
    EXPECT_EQ(section.getViewHeight(), 0) << "no body, no strip";
    AnalysisLeftNameView names({ 0, 0, 50, 10 });
    EXPECT_EQ(names.getViewHeight(), 84);
    AnalysisDetailInfoBaseView panel({ 0, 0, 200, 300 });
    EXPECT_EQ(panel.getViewHeight(), 84);
    EXPECT_FALSE(panel.lineView2()) << "no separator before it is asked for";
    // Switching the style twice has to replace the separator, not add another. The loop finds the
    // one lineView2() points at, and the total of five subviews catches an older separator that is
    // still attached but no longer referenced.
    panel.setIsDashLine(true);
    panel.setIsDashLine(false);
    size_t separators = 0;
    for (const auto& view : panel.subviews())
        separators += view == panel.lineView2() ? 1 : 0;
    EXPECT_EQ(separators, 1u);
    EXPECT_EQ(panel.subviews().size(), 5u) << "strip, two rows, the left hairline and one separator";
    EXPECT_FALSE(panel.isDashLine());
    panel.layoutIfNeeded();
    // The separator stands at half the width, 200 / 2 = 100, and runs from under the strip at 20
    // down to 84. The second row starts at 20 + 32 = 52 and also ends at 84, so the extra frame
    // height stays unused.
    EXPECT_EQ(panel.lineView2()->frame(), (kit::Rect { 100, 20, 0.5, 64 }));
    EXPECT_EQ(panel.contentView1().backgroundColor(), hex("FBFBFC"));
    EXPECT_EQ(panel.contentView2().frame(), (kit::Rect { 0, 52, 200, 32 }));
}

TEST_F(AnalysisViewsTest, TagRatesAreWholePercentagesRoundedHalfToEven)
{
    struct Case {
        std::optional<std::string> rate;
        std::string shown;
    };
    // Ties go to the even number: 12.5 becomes 12, 57.5 becomes 58 and 0.5 becomes 0. The 0.575
    // case is sensitive to the arithmetic, since 0.575 * 100 in double lands just under 57.5 and
    // would round to 57. A small positive rate may show as "0%", whereas a rate of exactly zero, a
    // negative one, a word or no value at all shows the placeholder.
    const Case cases[] = {
        { "0.125", "12%" },
        { "0.575", "58%" },
        { "0.005", "0%" },
        { "0.35", "35%" },
        { "1", "100%" },
        { "-0.2", empty() },
        { "0", empty() },
        { "rate", empty() },
        { std::nullopt, empty() },
    };
    AnalysisFocusRateHistoryView view({ 0, 0, 320, 120 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate.value_or("<none>"));
        // Each rate goes to a different team and a different column, so a setter wired to the
        // wrong row or cell fails here. The host's goal rate is left unset on purpose, and its
        // column must show the placeholder beside a filled neighbour. One view serves all the
        // cases, so each fill also has to replace the text of the one before.
        auto rates = std::make_shared<ResTagRate>();
        rates->setHostJueShaRate(c.rate);
        rates->setGuestGoalBigRate(c.rate);
        rates->setLeagueGoalSmallRate(c.rate);
        view.setTagRate(rates);
        EXPECT_EQ(text(view.hostFocusRateView().columnView2().textLabel()), c.shown);
        EXPECT_EQ(text(view.guestFocusRateView().columnView3().textLabel()), c.shown);
        EXPECT_EQ(text(view.leagueFocusRateView().columnView4().textLabel()), c.shown);
        EXPECT_EQ(text(view.hostFocusRateView().columnView3().textLabel()), empty()) << "a missing rate";
    }
    view.setTagRate(nullptr);
    EXPECT_EQ(text(view.guestFocusRateView().columnView2().textLabel()), empty());
    EXPECT_EQ(text(view.headerView().columnView1().textLabel()), kit::localizedString("statistics"));
    EXPECT_EQ(view.headerView().columnView1().textLabel().textColor(), ColorAdditional::textRedColor());
}

// The words are worked out from the team id, not from the home side: 2:1 with team 8 at home is a
// defeat for team 7, and 0:3 is a win.
TEST_F(AnalysisViewsTest, ResultWordsComeFromTheTeamsSideAndSkipMatchesWithoutAScore)
{
    // Newest first; the team is 7.
    auto races = ModelList<ResRace>(std::vector<std::shared_ptr<ResRace>> {});
    // Builds one match from the shared answer. The opponent gets whichever of the ids 7 and 8 the
    // host does not have, and a nullopt score removes race_end altogether, which stands for a
    // match without a final result. The odds records are dropped because the words do not need
    // them.
    auto add = [&](const char* host, std::optional<std::pair<int, int>> score) {
        testsupport::JsonChanges changes { { "/id", R"("1")" }, { "/host_id", testsupport::jsonString(host) },
            { "/guest_id", testsupport::jsonString(std::string(host) == "7" ? "8" : "7") }, { "/race_start", "undefined" }, { "/race_start_first", "undefined" },
            { "/race_end", score ? R"({"host_goal":)" + std::to_string(score->first) + R"(,"guest_goal":)" + std::to_string(score->second) + "}" : "undefined" } };
        races->push_back(ResRace::initWithDictionary(*testsupport::answerPart("race/view@blocks", "/race", changes)));
    };
    add("7", std::pair { 2, 0 }); // won at home
    add("8", std::pair { 2, 1 }); // lost away
    add("8", std::nullopt); // not played to the end: no word
    add("7", std::pair { 1, 1 });
    add("8", std::pair { 0, 3 }); // won away
    add("7", std::pair { 0, 1 }); // past the fifth match
    // Four words from six matches: the one without a score still uses up one of the five places.
    // If such matches were filtered out before counting to five, the sixth match would move up and
    // add a second defeat at the end.
    const std::vector<std::string> expected { kit::localizedString("race_win"), kit::localizedString("race_defeated"), kit::localizedString("race_ping"),
        kit::localizedString("race_win") };
    EXPECT_EQ(RaceAnalysisViewController::getLatestFiveRaceResult(races, std::string("7")), expected);
    EXPECT_TRUE(RaceAnalysisViewController::getLatestFiveRaceResult(std::nullopt, std::string("7")).empty());
}

TEST_F(AnalysisViewsTest, ResultChipsFollowTheNumberOfWordsEachTime)
{
    LatestRaceResultView view({ 0, 0, 320, 40 });
    const std::string win = kit::localizedString("race_win");
    const std::string draw = kit::localizedString("race_ping");
    const std::string loss = kit::localizedString("race_defeated");
    view.setHostLatestResult({ win, draw, loss });
    view.setGuestLatestResult({ loss });
    view.layoutIfNeeded();
    ASSERT_EQ(view.hostLatestResultButtons().size(), 3u);
    // Host chips are laid out from the left edge and guest chips from a fixed offset of 135 points
    // before the right edge. The single guest chip therefore sits at 185, where the first of a
    // full row would be, and is not pushed against the edge.
    EXPECT_EQ(view.hostLatestResultButtons()[2]->frame().minX(), 65);
    EXPECT_EQ(view.guestLatestResultButtons()[0]->frame().minX(), 320 - 135);
    // The colour follows the word itself: a win is red, a defeat grey, and a draw is white with a
    // grey title, so the draw needs its title colour checked as well.
    EXPECT_EQ(view.hostLatestResultButtons()[0]->backgroundColor(), hex("F12F2F"));
    EXPECT_EQ(view.hostLatestResultButtons()[1]->backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(view.hostLatestResultButtons()[1]->titleColorForState(kit::ControlStateNormal), ColorAdditional::analysisGrayColor());
    EXPECT_EQ(view.hostLatestResultButtons()[2]->backgroundColor(), hex("B7BBBE"));

    // More words than chips, then fewer: every word gets a chip and no chip keeps an old word.
    view.setHostLatestResult({ loss, loss, loss, loss, win });
    ASSERT_EQ(view.hostLatestResultButtons().size(), 5u);
    EXPECT_EQ(view.hostLatestResultButtons()[4]->titleForState(kit::ControlStateNormal), win);
    view.setHostLatestResult({ draw });
    ASSERT_EQ(view.hostLatestResultButtons().size(), 1u);
    // The button lists could have the right size while dropped chips stay on screen, so this
    // counts the buttons that are really in the content view. After going from five host words to
    // one, just one host chip and the untouched guest chip may be left.
    size_t chipsInBand = 0;
    for (const auto& sub : view.contentView().subviews())
        chipsInBand += dynamic_cast<kit::Button*>(sub.get()) ? 1 : 0;
    EXPECT_EQ(chipsInBand, 2u) << "one host chip and one guest chip";
    view.setGuestLatestResult({});
    EXPECT_TRUE(view.guestLatestResultButtons().empty());
}

// The attack table adds its own 155 points and a gap of 5 to the basic block: 185 + 5 + 155 = 345.
// The heights are read straight after the flag is set, without a layout pass, because the
// enclosing views need them to size themselves.
TEST_F(AnalysisViewsTest, TheBasicBlockGrowsByTheAttackFigures)
{
    AnalysisBasicView block({ 0, 0, 320, 0 });
    EXPECT_EQ(block.getViewHeight(), 185);
    EXPECT_TRUE(block.historyAttackDataView().isHidden());
    block.setHasHistoryAttack(true);
    EXPECT_EQ(block.historyAttackDataView().getViewHeight(), 155);
    EXPECT_EQ(block.getViewHeight(), 345);
    EXPECT_FALSE(block.historyAttackDataView().isHidden());
}

// The line is compared before the odds, and both as numbers, so "+0.25" equals "0.25". Two kinds
// of missing value behave differently: the placeholder text on either side stops the comparison
// and gives None, while nullopt counts as 0. Two absent lines are then equal and the odds decide
// (1.9 over 1.8 is Rose), but 0.5 against an absent line is LineMoved.
TEST_F(AnalysisViewsTest, TrendCodes)
{
    struct Case {
        const char* name;
        std::optional<std::string> lastLine, firstLine, lastOdds, firstOdds;
        Trend trend;
    };
    const std::string none = empty();
    const Case cases[] = {
        { "odds rose", "0.5", "0.5", "1.95", "1.85", Trend::Rose },
        { "odds fell", "0.5", "0.5", "1.80", "1.85", Trend::Fell },
        { "nothing moved", "0.5", "0.5", "1.85", "1.85", Trend::None },
        { "the line moved", "0.5", "0.25", "1.85", "1.85", Trend::LineMoved },
        { "a signed line is the same line", "+0.25", "0.25", "1.9", "1.8", Trend::Rose },
        { "a last line missing", none, "0.5", "1.9", "1.8", Trend::None },
        { "a first line missing", "0.5", none, "1.9", "1.8", Trend::None },
        { "absent lines count as 0", std::nullopt, std::nullopt, "1.9", "1.8", Trend::Rose },
        { "absent odds count as 0", "2.5", "2.5", std::nullopt, "0.9", Trend::Fell },
        { "a line against no line", "0.5", std::nullopt, "0.9", "0.9", Trend::LineMoved },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalysisPanKouView::calculateTrendWith(c.lastLine, c.firstLine, c.lastOdds, c.firstOdds), c.trend);
    }
    // Without a line only the odds count. An absent first value is again 0, so 1.95 has risen, and
    // "1.5" against "1.50" is no movement because the text is not what is compared.
    EXPECT_EQ(AnalysisPanKouView::calculateTrendWithSP(std::string("1.95"), std::nullopt), Trend::Rose);
    EXPECT_EQ(AnalysisPanKouView::calculateTrendWithSP(std::string("1.5"), std::string("1.50")), Trend::None);
    // With true the placeholder replaces even a value that is present; with false the value passes
    // through untouched, so nullopt stays nullopt and the label is left blank.
    EXPECT_EQ(AnalysisPanKouView::getStringBase(true, std::string("0.9")), none);
    EXPECT_EQ(AnalysisPanKouView::getStringBase(false, std::nullopt), std::nullopt);
}

TEST_F(AnalysisViewsTest, TheOddsBlockKeepsTheMarketsThatHaveALine)
{
    const char* winLoseOnly = R"({"host_sp":"1.95","tie_sp":"3.3","guest_sp":"3.6"})";
    testsupport::JsonChanges noHandicap;
    // The half-time and the full-time line have to go from both records, last and first, for the
    // two handicap tables to disappear together.
    for (const char* record : { "race_start", "race_start_first" }) {
        for (const char* key : { "rangfen_handicap", "half_rangfen_handicap" })
            noHandicap.push_back({ std::string("/race/") + record + "/" + key, "undefined" });
    }
    struct Case {
        const char* name;
        testsupport::JsonChanges records;
        double content;
        std::vector<double> shownTops;
    };
    // Each table is 60 high and each market has a half-time and a full-time one, 120 together,
    // with 5 points between groups. All markets give 3 * 120 + 3 * 5 + 60 = 435; without the
    // handicap it is 2 * 120 + 2 * 5 + 60 = 310. Note that an empty record and an absent one
    // differ: "{}" hides every table, while two absent records keep the six line tables blank and
    // hide the win-draw-lose one.
    const Case cases[] = {
        { "every market", {}, 435, { 0, 60, 125, 185, 250, 310, 375 } },
        { "win-draw-lose only", { { "/race/race_start", winLoseOnly }, { "/race/race_start_first", winLoseOnly } }, 60, { 0 } },
        { "no handicap", noHandicap, 310, { 0, 60, 125, 185, 250 } },
        { "no odds at all", { { "/race/race_start", "{}" }, { "/race/race_start_first", "{}" } }, 0, {} },
        { "no records: blank line tables, no win-draw-lose", { { "/race/race_start", "undefined" }, { "/race/race_start_first", "undefined" } }, 3 * 120 + 2 * 5, { 0, 60, 125, 185, 250, 310 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisPanKouView block({ 0, 0, 320, 0 });
        block.setRaceDetailData(oddsDetail(c.records));
        EXPECT_EQ(block.getContentViewHeight(), c.content);
        // A block with content adds a 20 point strip to it, but an empty block must report 0 and
        // not 20, or the page around it would keep a bare heading.
        EXPECT_EQ(block.getViewHeight(), c.content == 0 ? 0 : c.content + 20);
        block.setFrame({ 0, 0, 320, block.getViewHeight() });
        block.layoutIfNeeded();
        // The tables are visited in their order on screen and hidden ones are skipped, so one
        // comparison checks both which tables show and that the rest close up without holes.
        std::vector<double> tops;
        for (auto* table : { &block.rangQiuHalfView(), &block.rangQiuView(), &block.daXiaoHalfView(), &block.daXiaoView(), &block.cornerHalfView(),
                 &block.cornerView(), &block.winLoseView() }) {
            if (!table->isHidden())
                tops.push_back(table->frame().minY());
        }
        EXPECT_EQ(tops, c.shownTops);
    }
}

TEST_F(AnalysisViewsTest, OddsMarksFollowEachRefillAndNeedBothRecords)
{
    AnalysisPanKouView block({ 0, 0, 375, 0 });
    // This reference is kept through all the refills below. The block has to update its existing
    // cells, and any arrow or background left from an earlier record would show up in them.
    auto& handicap = block.rangQiuView().lastView();
    block.setRaceDetailData(oddsDetail({ homeOdds("race_start", "1.95"), homeOdds("race_start_first", "1.85") }));
    EXPECT_EQ(text(handicap.columnView2().textLabel()), "1.95↑");
    EXPECT_EQ(handicap.columnView2().backgroundColor(), hex("D8F0E1"));
    // The arrow and the background go together: up with D8F0E1, down with FCD9D3. The odds keep
    // the digits they were sent with, so "1.80" does not turn into "1.8".
    block.setRaceDetailData(oddsDetail({ homeOdds("race_start", "1.80"), homeOdds("race_start_first", "1.85") }));
    EXPECT_EQ(text(handicap.columnView2().textLabel()), "1.80↓");
    EXPECT_EQ(handicap.columnView2().backgroundColor(), hex("FCD9D3"));

    // A refill without movement leaves no mark of the one before.
    block.setRaceDetailData(oddsDetail({ homeOdds("race_start", "1.85"), homeOdds("race_start_first", "1.85") }));
    EXPECT_EQ(text(handicap.columnView2().textLabel()), "1.85");
    EXPECT_EQ(handicap.columnView2().backgroundColor(), kit::Color::whiteColor());

    // A moved line, then the first record gone: nothing to compare, nothing marked.
    block.setRaceDetailData(oddsDetail(
        { homeOdds("race_start", "1.85"), homeOdds("race_start_first", "1.85"), { "/race/race_start_first/rangfen_handicap", R"("0.25")" } }));
    EXPECT_EQ(handicap.columnView3().backgroundColor(), hex("F04124"));
    // An absent value counts as 0 in the trend calculation, so comparing against a missing first
    // record would report a moved line. The block has to leave the marks out itself when either
    // record is absent, and it must also clear the red line cell of the previous fill.
    block.setRaceDetailData(oddsDetail({ homeOdds("race_start", "1.95"), { "/race/race_start_first", "undefined" } }));
    EXPECT_EQ(handicap.columnView3().backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(handicap.columnView2().backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(text(handicap.columnView2().textLabel()), "1.95");
    EXPECT_EQ(text(block.winLoseView().firstView().columnView2().textLabel()), empty()) << "an absent record in the win-draw-lose table";
    EXPECT_EQ(text(block.rangQiuView().firstView().columnView3().textLabel()), "<none>") << "blank in a line table";

    // The raw line shows as sent; the display lines decide.
    block.setRaceDetailData(oddsDetail({ homeOdds("race_start", "1.85"), { "/race/race_start/rangfen_handicap", R"("0.5,1")" },
        homeOdds("race_start_first", "1.80"), { "/race/race_start_first/rangfen_handicap", R"("0.75")" } }));
    EXPECT_EQ(text(handicap.columnView3().textLabel()), "0.5,1");
    EXPECT_EQ(text(handicap.columnView2().textLabel()), "1.85↑");
    EXPECT_EQ(handicap.columnView3().backgroundColor(), kit::Color::whiteColor());
}

TEST_F(AnalysisViewsTest, ForecastFormatsAtTheNarrowAndTheWiderWidths)
{
    struct Case {
        kit::Size screen;
        const char* halfGoals;
        const char* halfCorners;
        const char* endCorners;
        const char* liveGoals;
        const char* absent;
    };
    // The narrow screen gets one decimal, the two wider ones two. At one decimal 2.35 must read
    // 2.3; a double holds 2.35 slightly above the tie and would normally print as 2.4, so changing
    // the number type or the rounding shows up in this row.
    const Case cases[] = {
        { { 320, 568 }, "2.3(±0.8)", "4.4(±1.5)", "9.8(±1.5)", "2.1(±0.5)", "0.0(±0.0)" },
        { { 375, 667 }, "2.35(±0.80)", "4.40(±1.50)", "9.80(±1.50)", "2.10(±0.50)", "0.00(±0.00)" },
        { { 414, 736 }, "2.35(±0.80)", "4.40(±1.50)", "9.80(±1.50)", "2.10(±0.50)", "0.00(±0.00)" },
    };
    // race/view@blocks's forecasts: before the match half-time goals 2.35 ± 0.8, corners 4.4 (half) and
    // 9.8 ± 1.5 (full time), no full-time goals; in play goals 1.2 and 0.9 ± 0.5.
    const auto before = testsupport::answerPart("race/view@blocks", "/before");
    const auto realtime = testsupport::answerPart("race/view@blocks", "/realtime");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width);
        useScreen(c.screen);
        AnalysisDataView block;
        auto& start = block.startAnalysisView();
        start.setStartAnalysis(ResRaceAnalysis::initWithDictionary(*before));
        EXPECT_EQ(text(start.detailInfoView().scoreAnalysisLabel()), c.halfGoals);
        // The half-time corners have no spread of their own in this forecast, so 4.4 is shown with
        // the 1.5 that belongs to the full-time figure.
        EXPECT_EQ(text(start.detailInfoView().cornerAnalysisLabel()), c.halfCorners) << "with the full-time corner spread";
        EXPECT_EQ(text(start.detailInfoView1().cornerAnalysisLabel()), c.endCorners);
        // A figure the forecast lacks is shown as formatted zeros, with the same number of
        // decimals as the others, and not as the localized placeholder.
        EXPECT_EQ(text(start.detailInfoView1().scoreAnalysisLabel()), c.absent);
        auto& live = block.liveAnalysisView();
        live.setLiveAnalysis(ResRaceAnalysisLive::initWithDictionary(*realtime));
        // The in-play figure is the sum of both teams' goals: 1.2 + 0.9 = 2.1.
        EXPECT_EQ(text(live.detailInfoView().scoreAnalysisLabel()), c.liveGoals);
        live.setLiveAnalysis(nullptr);
        EXPECT_EQ(text(live.detailInfoView().cornerAnalysisLabel()), c.absent);
    }
}

TEST_F(AnalysisViewsTest, ForecastActualValuesStateAndHeights)
{
    useScreen({ 375, 667 });
    AnalysisDataView block;
    auto& start = block.startAnalysisView();
    auto& live = block.liveAnalysisView();
    EXPECT_EQ(text(start.detailInfoView().scoreActualLabel()), "-");
    EXPECT_EQ(text(start.detailInfoView1().cornerActualLabel()), "-");
    // A single score object feeds both actual values of the full-time panel, goals as 3 : 1 and
    // corners as 7 : 2. Until it arrives the labels hold a dash.
    start.setEndScore(ResScore::initWithDictionary(*testsupport::answerPart("race/view@blocks", "/race/race_end")));
    EXPECT_EQ(text(start.detailInfoView1().scoreActualLabel()), "3 : 1");
    EXPECT_EQ(text(start.detailInfoView1().cornerActualLabel()), "7 : 2");
    live.setStatusString(std::string("67'"));
    EXPECT_EQ(text(live.leftNameView().headerLabel()), "67'(" + kit::localizedString("race_analysis_live") + ")");
    EXPECT_EQ(live.leftNameView().headerLabel().textColor(), ColorAdditional::textRedColor());

    // The heights are known before any layout and do not change with it.
    const double panel = start.getViewHeight();
    EXPECT_GT(panel, 84 + 20) << "the panel and its wrapped text";
    EXPECT_EQ(block.getContentViewHeight(), panel);
    block.setHasLiveAnalysis(true);
    // The in-play panel counts towards the height only while its flag is set, and it brings a gap
    // of 5 with it. The sum is checked before the frame is set from it, which is the order a
    // caller needs.
    EXPECT_EQ(block.getContentViewHeight(), panel + 5 + live.getViewHeight());
    EXPECT_FALSE(live.isHidden());
    block.setFrame({ 0, 0, 375, block.getViewHeight() });
    block.layoutIfNeeded();
    EXPECT_EQ(start.getViewHeight(), panel);
    EXPECT_EQ(start.tipsContentView().frame().maxY(), panel);
    EXPECT_EQ(live.frame().minY(), panel + 5);
    // The name column takes the first 50 points and the two panels share the rest: (375 - 50) / 2
    // = 162.5 each, so the second begins at 212.5.
    EXPECT_EQ(start.detailInfoView1().frame(), (kit::Rect { 50 + 162.5, 0, 162.5, 84 }));
    block.setHasLiveAnalysis(false);
    EXPECT_TRUE(live.isHidden());

    // A narrower screen wraps the text onto more lines.
    useScreen({ 320, 568 });
    // Equality is accepted because narrower text may still fit on the same number of lines; what
    // must not happen is that the height shrinks.
    EXPECT_GE(start.getViewHeight(), panel);
}

TEST_F(AnalysisViewsTest, TheAnalysisLeavesOutAnEmptyOddsBlock)
{
    RaceAnalysisView view({ 0, 0, 320, 0 });
    view.panView().setRaceDetailData(oddsDetail({ { "/race/race_start", "{}" }, { "/race/race_start_first", "{}" } }));
    const double withoutOdds = view.getViewHeight();
    // Only one gap of 5 remains when the odds block is empty. Counting the gaps on both sides of a
    // hidden block would leave the forecast 5 points too low and the page too high.
    EXPECT_EQ(withoutOdds, view.basicView().getViewHeight() + 5 + view.dataView().getViewHeight());
    view.setFrame({ 0, 0, 320, withoutOdds });
    view.layoutIfNeeded();
    EXPECT_TRUE(view.panView().isHidden());
    EXPECT_EQ(view.dataView().frame().minY(), view.basicView().getViewHeight() + 5);

    view.panView().setRaceDetailData(oddsDetail({ homeOdds("race_start", "0.9"), homeOdds("race_start_first", "0.9") }));
    // Refilling the same view brings the block back with one more gap: 435 of tables plus the
    // strip of 20 is 455, and the forecast moves down by 455 + 5.
    EXPECT_EQ(view.getViewHeight(), withoutOdds + 5 + 455);
    view.setFrame({ 0, 0, 320, view.getViewHeight() });
    view.layoutIfNeeded();
    EXPECT_FALSE(view.panView().isHidden());
    EXPECT_EQ(view.dataView().frame().minY(), view.basicView().getViewHeight() + 5 + 455 + 5);
}

}
