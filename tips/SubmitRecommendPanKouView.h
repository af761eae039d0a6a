#pragma once

#include "kit/base/Observations.h"
#include "tips/HeaderFooterBaseView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class Button;
}
class InputPriceView;
class ResRaceDetailData;
class SelectToolBar;

// Posted by the market chooser after every change of side or stake; the sender is the chooser and
// the user info a bool: whether a side is chosen and the stake is at least ten coins.
inline constexpr const char* NotificationIsYaZhuFinish = "NotificationIsYaZhuFinish";

// The tip form's market, pick and stake section, captioned "race_recommend_pankou_title": the
// period bar (half time, full time), the four markets (handicap, over/under, corners, and 1X2 at
// full time only), the sides of the chosen market with their lines and odds, and the stake field;
// the footer tells the coin balance and what the stake would return.
//
// The lines and odds come from the match's odds record (raceStart). A side whose line or odds the
// record lacks shows the "empty" text and cannot be chosen, so what the form sends is always a
// real line and real odds: a line market sends its line as "pankou", 1X2 sends none. Choosing a
// market (and so a period, or a new match) clears the side; the stake stays. Main thread.
class SubmitRecommendPanKouView : public HeaderFooterBaseView {
public:
    enum class Period {
        HalfTime = 0,
        FullTime = 1,
    };
    enum class Market {
        Rang,
        Daxiao,
        Corner,
        WinLose,
    };
    enum class Side {
        Left,
        Middle,
        Right,
    };

    explicit SubmitRecommendPanKouView(const kit::Rect& frame = {});
    ~SubmitRecommendPanKouView() override;

    SelectToolBar& toolBar() const { return *m_toolBar; }
    kit::Button& sideButton(Side) const;
    InputPriceView& inputPriceView() const { return *m_inputPriceView; }

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the match and goes to full time, which preselects a market and clears the side.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>);

    // What the form sends: the market key ("type"), the line ("pankou"), the side ("yazhu": "gt",
    // "eq", "lt") and its odds ("peilv"); none where nothing is chosen.
    const std::optional<std::string>& type() const { return m_type; }
    const std::optional<std::string>& pankouData() const { return m_pankouData; }
    const std::optional<std::string>& yazhu() const { return m_yazhu; }
    const std::optional<std::string>& spData() const { return m_spData; }
    bool isWinLose() const { return m_isWinLose; }
    // The stake as typed.
    std::string stakeText() const;

    void selectToolBarSelectedButtonDidChanged(int64_t index);
    void didPanKouButtonClick(kit::Button*);
    void didSPButtonClick(kit::Button*);

    void doLayout() override;
    double getContentViewHeight() const override;
    static double getButtonHeight();

private:
    friend class SubmitRecommendPanKouViewTestApi;
    class BarDelegate;

    kit::Button& marketButton(Market) const;
    // The odds a side title names: the text after its last "(" up to the next ")"; none without.
    static std::optional<std::string> oddsFromTitle(std::string_view title);
    // A handicap line seen from the other side: every "+" becomes "-" when there is one, else every
    // "-" becomes "+".
    static std::string swappedLine(std::string line);
    // The coins a stake returns at the odds, in single precision and rounded up: 100 at 0.93 is 93.
    static float returnCoins(float stake, float odds);

    void setYazhu(std::optional<std::string>);
    void setIsWinLose(bool);
    void handleYaZhuData();
    std::optional<Market> marketOf(const kit::Button*) const;
    std::optional<Side> sideOf(const kit::Button*) const;
    // The line of a market at a period; none when the record has none or it is the "empty" text.
    std::optional<std::string> lineOf(Market, Period) const;
    bool isLinePresentForPreselection(Market, Period) const;

    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<BarDelegate> m_barDelegate;
    std::array<std::shared_ptr<kit::Button>, 4> m_marketButtons;
    std::array<std::shared_ptr<kit::View>, 5> m_lineViews;
    std::array<std::shared_ptr<kit::Button>, 3> m_sideButtons;
    std::shared_ptr<InputPriceView> m_inputPriceView;
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    std::optional<std::string> m_type;
    std::optional<std::string> m_yazhu;
    std::optional<std::string> m_pankouData;
    std::optional<std::string> m_spData;
    bool m_isWinLose = false;
    kit::Observations m_observations;
};
