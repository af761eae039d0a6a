/*
 * Shows seven odds tables in four groups: three line markets with a half-time and a full-time
 * table each, and a single win/lose table. setRaceDetailData takes the last and the first record
 * of a detail and hands each table, with its set of getters, to fillTable, which writes both rows
 * and marks in the upper one how it moved against the lower. It also sets one empty flag per group
 * and hides the empty ones. getContentViewHeight and layoutSubviews later read those flags, so
 * both have to leave out the same groups.
 */
#include "detail/AnalysisPanKouView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"

#include <tuple>

namespace {

constexpr const char* RoseColor = "D8F0E1";
constexpr const char* FellColor = "FCD9D3";
constexpr const char* LineMovedColor = "F04124";
constexpr const char* RoseFormat = "%@↑";
constexpr const char* FellFormat = "%@↓";

using Field = std::optional<std::string> (ResPanKou::*)() const;

// A missing text counts as 0, so odds of 0.95 against missing ones compare as a rise.
float numberOf(const std::optional<std::string>& text)
{
    return text ? BaseResponse::singleFromText(*text) : 0.0f;
}

}

// A line market's fields in one period: the odds of the home or "over" side, the line as sent,
// the odds of the other side, and the display line the movement compares.
struct AnalysisPanKouView::Market {
    Field homeOdds;
    // The win/lose table keeps its draw odds in this slot.
    Field rawLine;
    Field awayOdds;
    // Null for the win/lose table, which has no line. It must not be called there, so fillTable
    // reads it only for line markets.
    Field displayLine;
};

AnalysisPanKouView::AnalysisPanKouView(const kit::Rect& frame)
    : HeaderView(frame)
{
    headerLabel().setText(kit::localizedString("analysis_pankou"));
    const std::pair<AnalysisPanMianView*, const char*> tables[] = {
        { m_rangQiuHalfView.get(), "rangqiu_half" },
        { m_rangQiuView.get(), "rangqiu_full" },
        { m_daXiaoHalfView.get(), "daxiao_half" },
        { m_daXiaoView.get(), "daxiao_full" },
        { m_cornerHalfView.get(), "corner_half" },
        { m_cornerView.get(), "corner_full" },
        { m_winLoseView.get(), "race_pankou_winlose" },
    };
    for (const auto& [table, key] : tables)
        table->leftHeaderView().textLabel().setText(kit::localizedString(key));
    for (const auto& table : { m_rangQiuHalfView, m_rangQiuView, m_daXiaoHalfView, m_daXiaoView, m_cornerHalfView, m_cornerView, m_winLoseView })
        contentView().addSubview(table);
    // Each full-time table sits right under its half-time one, whose bottom line stands for its top.
    for (const auto& table : { m_rangQiuView, m_daXiaoView, m_cornerView })
        table->uplineView().setHidden(true);
}

// An empty row shows the placeholder word even if the field has a text. In any other row a missing
// field stays missing and does not become that word.
std::optional<std::string> AnalysisPanKouView::getStringBase(bool isEmpty, std::optional<std::string> text)
{
    if (isEmpty)
        return kit::localizedString("empty");
    return text;
}

// The line is compared before the odds, because odds on different lines say nothing about each
// other. From 0.5 to 0.75 the result is LineMoved whatever the odds; with equal lines, odds going
// from 0.90 to 0.95 give Rose.
AnalysisPanKouView::Trend AnalysisPanKouView::calculateTrendWith(const std::optional<std::string>& lastLine, const std::optional<std::string>& firstLine,
    const std::optional<std::string>& lastOdds, const std::optional<std::string>& firstOdds)
{
    const std::string empty = kit::localizedString("empty");
    // A line is recognised as absent by the localized word itself, so both sides have to use the
    // same "empty" string.
    if (lastLine == empty || firstLine == empty)
        return Trend::None;
    if (numberOf(lastLine) != numberOf(firstLine))
        return Trend::LineMoved;
    return calculateTrendWithSP(lastOdds, firstOdds);
}

AnalysisPanKouView::Trend AnalysisPanKouView::calculateTrendWithSP(const std::optional<std::string>& lastOdds, const std::optional<std::string>& firstOdds)
{
    float last = numberOf(lastOdds);
    float first = numberOf(firstOdds);
    if (last > first)
        return Trend::Rose;
    if (last < first)
        return Trend::Fell;
    return Trend::None;
}

void AnalysisPanKouView::fillTable(AnalysisPanMianView& table, const Market& market, bool isWinLose, const ResPanKou* last, const ResPanKou* first)
{
    const std::string empty = kit::localizedString("empty");
    // The two kinds of table differ here. A win/lose row is empty without a record or without host
    // odds; a line market's row is empty only when its record exists and the raw line reads as the
    // "empty" word.
    auto rowIsEmpty = [&](const ResPanKou* record) {
        if (isWinLose)
            return !record || !record->hostWinSp();
        return record && (record->*market.rawLine)() == empty;
    };
    auto fillRow = [&](FourColumnView& row, const ResPanKou* record) {
        bool isEmpty = rowIsEmpty(record);
        auto value = [&](Field field) { return record ? (record->*field)() : std::nullopt; };
        row.columnView2().textLabel().setText(getStringBase(isEmpty, value(market.homeOdds)));
        // In a line market the middle cell takes the raw line as it is, since in an empty row that
        // text already is the "empty" word. The draw odds need the same treatment as the other
        // odds.
        row.columnView3().textLabel().setText(isWinLose ? getStringBase(isEmpty, value(market.rawLine)) : value(market.rawLine));
        row.columnView4().textLabel().setText(getStringBase(isEmpty, value(market.awayOdds)));
        row.setNeedsLayout();
    };
    auto& top = table.lastView();
    // The texts have to be written before the marks, because the arrow is added to the text found
    // in the cell. Rewriting them also removes the arrow of an earlier detail.
    fillRow(top, last);
    fillRow(table.firstView(), first);

    // The marks of an earlier detail go first: the top row's value cells are white again.
    for (LabelView* cell : { &top.columnView2(), &top.columnView3(), &top.columnView4() })
        cell->setBackgroundColor(kit::Color::whiteColor());
    // Without both records there is nothing to compare.
    Trend trend = Trend::None;
    if (last && first) {
        // Only the home side's odds decide the mark; the draw and away odds play no part.
        trend = isWinLose ? calculateTrendWithSP(last->hostWinSp(), first->hostWinSp())
                          : calculateTrendWith((last->*market.displayLine)(), (first->*market.displayLine)(), (last->*market.homeOdds)(), (first->*market.homeOdds)());
    }
    auto& odds = top.columnView2();
    const std::string shown = odds.textLabel().text().value_or("");
    switch (trend) {
    case Trend::Rose:
        odds.setBackgroundColor(kit::Color::colorWithHexRGB(RoseColor));
        // A shown "0.95" becomes "0.95↑".
        odds.textLabel().setText(kit::format(RoseFormat, { shown }));
        break;
    case Trend::Fell:
        odds.setBackgroundColor(kit::Color::colorWithHexRGB(FellColor));
        odds.textLabel().setText(kit::format(FellFormat, { shown }));
        break;
    case Trend::LineMoved:
        // A moved line colours the line's own cell and leaves the odds without an arrow.
        top.columnView3().setBackgroundColor(kit::Color::colorWithHexRGB(LineMovedColor));
        break;
    case Trend::None:
        break;
    }
}

void AnalysisPanKouView::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // These raw pointers are borrowed from the detail kept in m_raceDetailData and are used only
    // during this call.
    const ResPanKou* last = m_raceDetailData ? m_raceDetailData->raceStart().get() : nullptr;
    const ResPanKou* first = m_raceDetailData ? m_raceDetailData->raceStartFirst().get() : nullptr;
    const std::string empty = kit::localizedString("empty");

    struct LineMarket {
        AnalysisPanMianView* half;
        AnalysisPanMianView* full;
        Market halfFields;
        Market fullFields;
        // Points at the group's member flag, so the loop below stores its result straight into the
        // view.
        bool* isEmpty;
    };
    // The getters are matched to Market by position and share one type, so a swapped pair would
    // still compile and show only as values in the wrong cells.
    const LineMarket markets[] = {
        { m_rangQiuHalfView.get(), m_rangQiuView.get(),
            { &ResPanKou::halfRangfenHostSp, &ResPanKou::halfRangFenHandicapOriginal, &ResPanKou::halfRangFenGuestSp, &ResPanKou::halfRangFenHandicap },
            { &ResPanKou::rangfenHostSp, &ResPanKou::rangFenHandicapOriginal, &ResPanKou::rangFenGuestSp, &ResPanKou::rangFenHandicap }, &m_isRangQiuEmpty },
        { m_daXiaoHalfView.get(), m_daXiaoView.get(),
            { &ResPanKou::halfDaxiaoUpSp, &ResPanKou::halfDaxiaoHandicapOriginal, &ResPanKou::halfDaxiaoLowSp, &ResPanKou::halfDaxiaoHandicap },
            { &ResPanKou::daxiaoUpSp, &ResPanKou::daxiaoHandicapOriginal, &ResPanKou::daxiaoLowSp, &ResPanKou::daxiaoHandicap }, &m_isDaXiaoQiuEmpty },
        { m_cornerHalfView.get(), m_cornerView.get(),
            { &ResPanKou::halfCornerUpSp, &ResPanKou::halfCornerHandicapOriginal, &ResPanKou::halfCornerLowSp, &ResPanKou::halfCornerHandicap },
            { &ResPanKou::cornerUpSp, &ResPanKou::cornerHandicapOriginal, &ResPanKou::cornerLowSp, &ResPanKou::cornerHandicap }, &m_isCornerEmpty },
    };
    for (const auto& market : markets) {
        fillTable(*market.half, market.halfFields, false, last, first);
        fillTable(*market.full, market.fullFields, false, last, first);
        // A group is empty only if the half-time and full-time lines of both records read "empty";
        // a single real line keeps both tables visible. A record that is null does not count as
        // empty here.
        auto lineIsEmpty = [&](const ResPanKou* record, Field line) { return record && (record->*line)() == empty; };
        *market.isEmpty = lineIsEmpty(last, market.halfFields.rawLine) && lineIsEmpty(first, market.halfFields.rawLine)
            && lineIsEmpty(last, market.fullFields.rawLine) && lineIsEmpty(first, market.fullFields.rawLine);
    }
    const Market winLose { &ResPanKou::hostWinSp, &ResPanKou::tieSp, &ResPanKou::guestWinSp, nullptr };
    fillTable(*m_winLoseView, winLose, true, last, first);
    // One record with host odds is enough to keep this table.
    m_isWinLoseEmpty = !(last && last->hostWinSp()) && !(first && first->hostWinSp());

    for (const auto& market : markets) {
        market.half->setHidden(*market.isEmpty);
        market.full->setHidden(*market.isEmpty);
    }
    m_winLoseView->setHidden(m_isWinLoseEmpty);
}

// Each line market counts as two tables and the win/lose table as one, with gaps only between
// groups. If just the corners are empty, that makes 5 tables and 3 groups: 5 * TableHeight + 2 *
// Gap.
double AnalysisPanKouView::getContentViewHeight() const
{
    int tables = 0;
    int markets = 0;
    for (bool isEmpty : { m_isRangQiuEmpty, m_isDaXiaoQiuEmpty, m_isCornerEmpty }) {
        if (!isEmpty) {
            tables += 2;
            ++markets;
        }
    }
    if (!m_isWinLoseEmpty) {
        ++tables;
        ++markets;
    }
    // Without this the gap term would be negative for zero groups.
    if (markets == 0)
        return 0;
    return TableHeight * tables + Gap * (markets - 1);
}

void AnalysisPanKouView::layoutSubviews()
{
    HeaderView::layoutSubviews();
    const double width = bounds().width();
    double y = 0;
    // The order here is the order of the groups on screen.
    const std::tuple<AnalysisPanMianView*, AnalysisPanMianView*, bool> markets[] = {
        { m_rangQiuHalfView.get(), m_rangQiuView.get(), m_isRangQiuEmpty },
        { m_daXiaoHalfView.get(), m_daXiaoView.get(), m_isDaXiaoQiuEmpty },
        { m_cornerHalfView.get(), m_cornerView.get(), m_isCornerEmpty },
    };
    for (const auto& [half, full, isEmpty] : markets) {
        half->setFrame({ 0, y, width, TableHeight });
        full->setFrame({ 0, y + TableHeight, width, TableHeight });
        half->setNeedsLayout();
        full->setNeedsLayout();
        // A hidden group gets a frame but does not move y on, so the next group takes its place.
        // With empty corners the win/lose table lands where the corner half-time table would be.
        if (!isEmpty)
            y = full->frame().maxY() + Gap;
    }
    m_winLoseView->setFrame({ 0, y, width, TableHeight });
    m_winLoseView->setNeedsLayout();
}
