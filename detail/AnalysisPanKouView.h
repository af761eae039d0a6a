#pragma once

#include "detail/AnalysisPanMianView.h"
#include "detail/HeaderView.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRaceDetailData.h"

#include <memory>
#include <optional>
#include <string>

// The odds block of the match analysis, under "analysis_pankou": the last odds before the match
// over the first published ones, market by market (handicap, over/under and corners at half time
// and full time, then win-draw-lose), with the movement marked in the top row: odds that rose
// "%@↑" on green, odds that fell "%@↓" on pink, a moved line on red. A market neither record has a
// line of is left out; with none left the block takes no room. Main thread.
class AnalysisPanKouView : public HeaderView {
public:
    static constexpr double TableHeight = 60;
    static constexpr double Gap = 5;

    // How the last odds stand against the first.
    enum class Trend {
        LineMoved = 0,
        Rose = 1,
        Fell = -1,
        None = 100,
    };

    explicit AnalysisPanKouView(const kit::Rect& frame = {});

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the detail and rewrites every table, mark, flag and visibility from it.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>);

    AnalysisPanMianView& rangQiuHalfView() const { return *m_rangQiuHalfView; }
    AnalysisPanMianView& rangQiuView() const { return *m_rangQiuView; }
    AnalysisPanMianView& daXiaoHalfView() const { return *m_daXiaoHalfView; }
    AnalysisPanMianView& daXiaoView() const { return *m_daXiaoView; }
    AnalysisPanMianView& cornerHalfView() const { return *m_cornerHalfView; }
    AnalysisPanMianView& cornerView() const { return *m_cornerView; }
    AnalysisPanMianView& winLoseView() const { return *m_winLoseView; }

    bool isRangQiuEmpty() const { return m_isRangQiuEmpty; }
    bool isDaXiaoQiuEmpty() const { return m_isDaXiaoQiuEmpty; }
    bool isCornerEmpty() const { return m_isCornerEmpty; }
    bool isWinLoseEmpty() const { return m_isWinLoseEmpty; }

    // "empty" when the flag is set, else the text as it is.
    static std::optional<std::string> getStringBase(bool isEmpty, std::optional<std::string> text);
    // The movement of a line market: lines (display forms) and the odds of one side, last and first.
    static Trend calculateTrendWith(const std::optional<std::string>& lastLine, const std::optional<std::string>& firstLine,
        const std::optional<std::string>& lastOdds, const std::optional<std::string>& firstOdds);
    // The movement of odds alone.
    static Trend calculateTrendWithSP(const std::optional<std::string>& lastOdds, const std::optional<std::string>& firstOdds);

    // 60 points a shown table and 5 between shown markets; 0 with none.
    double getContentViewHeight() const override;

    void layoutSubviews() override;

private:
    struct Market;
    void fillTable(AnalysisPanMianView&, const Market&, bool isWinLose, const ResPanKou* last, const ResPanKou* first);

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    std::shared_ptr<AnalysisPanMianView> m_rangQiuHalfView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_rangQiuView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_daXiaoHalfView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_daXiaoView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_cornerHalfView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_cornerView = std::make_shared<AnalysisPanMianView>();
    std::shared_ptr<AnalysisPanMianView> m_winLoseView = std::make_shared<AnalysisPanMianView>();
    bool m_isRangQiuEmpty = false;
    bool m_isDaXiaoQiuEmpty = false;
    bool m_isCornerEmpty = false;
    bool m_isWinLoseEmpty = false;
};
