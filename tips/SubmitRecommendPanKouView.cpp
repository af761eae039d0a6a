/*
 * Turns a match's odds record into a pick: a period, a market, one of its sides and a stake. A
 * period change comes from the bar through BarDelegate and preselects a market;
 * didPanKouButtonClick then clears the earlier pick, titles the side buttons from the record and
 * enables those that may be picked. didSPButtonClick takes the odds back out of the tapped
 * button's title. The side in m_yazhu, the odds in m_spData and the stake text meet in
 * handleYaZhuData, which writes the footer and posts NotificationIsYaZhuFinish.
 */
#include "tips/SubmitRecommendPanKouView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResUserSession.h"
#include "tips/InputPriceView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/SelectToolBar.h"

#include <charconv>
#include <cmath>

namespace {

// Four rows of 44. doLayout hangs the stake row from this bottom edge but counts the other rows
// from the top, so a new row or row height has to change this number too.
constexpr double SubmitRecommendPanKouContentHeight = 176;
constexpr double BarHeight = 44;
constexpr double ButtonHeight = 28;
constexpr double SubmitRecommendPanKouInset = 10;
constexpr double Gap = 10;
constexpr double SubmitRecommendPanKouRowHeight = 44;
constexpr double ButtonTopInRow = 8;
constexpr double SubmitRecommendPanKouLineHeight = 0.5;
constexpr double BarFontSize = 12;
constexpr double SubmitRecommendPanKouButtonFontSize = 13;
constexpr const char* ButtonTitleColor = "A3A3A3";
constexpr const char* ButtonSelectedTitleColor = "2899E5";
constexpr const char* MarketNormalImage = "selection_4_normal";
constexpr const char* MarketSelectedImage = "selection_4_activity";
constexpr const char* TwoSidesNormalImage = "selection_2_normal";
constexpr const char* TwoSidesSelectedImage = "selection_2_activity";
constexpr const char* ThreeSidesNormalImage = "selection_3_normal";
constexpr const char* ThreeSidesSelectedImage = "selection_3_activity";
constexpr const char* SubmitRecommendPanKouCaptionKey = "race_recommend_pankou_title";
constexpr const char* HalfTimeKey = "race_status_ban_chang";
constexpr const char* FullTimeKey = "race_status_quan_chang";
constexpr const char* StakeKey = "principal";
constexpr const char* EmptyKey = "empty";
constexpr const char* ReturnKey = "race_recommend_return_gold";
// Both title formats end with the odds in parentheses because oddsFromTitle reads them back from
// there. Another parenthesis placed after them would be taken for the odds.
constexpr const char* SideTitleFormat = "%@ %@ (%@)";
constexpr const char* OutcomeTitleFormat = "%@ (%@)";
// In the order of Market: a button's index is cast straight to the enumerator, so these keys have
// to move together with it.
constexpr std::array<const char*, 4> MarketKeys { "race_pankou_rang", "race_pankou_daxiao", "race_pankou_corner", "race_pankou_winlose" };
constexpr float LeastStake = 10;

using Getter = std::optional<std::string> (ResPanKou::*)() const;

// One line market at one period, as the record holds it and the service names it.
struct LineMarket {
    const char* type;
    Getter line;
    const char* leftName;
    Getter leftOdds;
    const char* rightName;
    Getter rightOdds;
    // Whether the right button shows the line with its sign turned. Host and guest see opposite
    // signs; big and small, or up and low, share one line.
    bool swapsSign;
};

// [market][period]: half time first, then full time.
const std::array<std::array<LineMarket, 2>, 3> LineMarkets { {
    { {
        { "half_rangfen", &ResPanKou::halfRangFenHandicapOriginal, "race_host", &ResPanKou::halfRangfenHostSp, "race_guest", &ResPanKou::halfRangFenGuestSp, true },
        { "rangfen", &ResPanKou::rangFenHandicapOriginal, "race_host", &ResPanKou::rangfenHostSp, "race_guest", &ResPanKou::rangFenGuestSp, true },
    } },
    { {
        { "half_daxiao", &ResPanKou::halfDaxiaoHandicapOriginal, "race_big", &ResPanKou::halfDaxiaoUpSp, "race_small", &ResPanKou::halfDaxiaoLowSp, false },
        { "daxiao", &ResPanKou::daxiaoHandicapOriginal, "race_big", &ResPanKou::daxiaoUpSp, "race_small", &ResPanKou::daxiaoLowSp, false },
    } },
    { {
        { "half_corner", &ResPanKou::halfCornerHandicapOriginal, "race_up", &ResPanKou::halfCornerUpSp, "race_low", &ResPanKou::halfCornerLowSp, false },
        { "corner", &ResPanKou::cornerHandicapOriginal, "race_up", &ResPanKou::cornerUpSp, "race_low", &ResPanKou::cornerLowSp, false },
    } },
} };

constexpr const char* WinLoseType = "win_lose";
// These three arrays share the index of Side: gt goes with host_win and hostWinSp, eq with tie and
// tieSp, lt with guest_win and guestWinSp. The line markets use the first and last codes alone, as
// their middle button is hidden.
constexpr std::array<const char*, 3> SideCodes { "gt", "eq", "lt" };
constexpr std::array<const char*, 3> OutcomeKeys { "host_win", "tie", "guest_win" };
constexpr std::array<Getter, 3> OutcomeOdds { &ResPanKou::hostWinSp, &ResPanKou::tieSp, &ResPanKou::guestWinSp };

// A value of the record that is really there: neither absent, nor blank, nor the "empty" text.
std::optional<std::string> present(std::optional<std::string> value)
{
    // The placeholder is compared in its localized form. Let through, it would pass for a real
    // line or make a side without odds choosable.
    if (!value || value->empty() || *value == kit::localizedString(EmptyKey))
        return std::nullopt;
    return value;
}

// Odds as a single-precision number: the leading decimal number of the text, 0 without one.
float oddsValue(std::string_view text)
{
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "0.93x" gives 0.93, but a
    // leading space or plus sign gives 0. It also reads "inf" and "nan", which isfinite keeps out
    // of the return sum.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}

std::shared_ptr<kit::Button> makeChoiceButton()
{
    auto button = std::make_shared<kit::Button>();
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(SubmitRecommendPanKouButtonFontSize));
    button->titleLabel()->setLineBreakMode(kit::LineBreakMode::TruncatingMiddle);
    button->setTitleColor(kit::Color::colorWithHexRGB(ButtonTitleColor), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::colorWithHexRGB(ButtonSelectedTitleColor), kit::ControlStateSelected);
    return button;
}

}

// The period bar's delegate, owned by the section so the bar's weak reference lives as long as it.
class SubmitRecommendPanKouView::BarDelegate : public SelectToolBarDelegate {
public:
    explicit BarDelegate(SubmitRecommendPanKouView& owner)
        : m_owner(owner)
    {
    }
    void selectToolBarSelectedButtonDidChanged(int64_t index) override { m_owner.selectToolBarSelectedButtonDidChanged(index); }

private:
    // A plain reference, since the section owns this object and a shared pointer back would form a
    // cycle.
    SubmitRecommendPanKouView& m_owner;
};

SubmitRecommendPanKouView::SubmitRecommendPanKouView(const kit::Rect& frame)
    : HeaderFooterBaseView(frame)
    , m_toolBar(std::make_shared<SelectToolBar>(kit::Rect { 0, 0, kit::Screen::mainScreen().bounds().width(), BarHeight }))
    , m_inputPriceView(std::make_shared<InputPriceView>())
{
    headerTitleLabel().setText(kit::localizedString(SubmitRecommendPanKouCaptionKey));
    m_toolBar->setLeftMargin(SubmitRecommendPanKouInset);
    // The order of the titles gives the index the bar reports, which is compared with Period: half
    // time has to stay first.
    m_toolBar->setButtonTitles({ kit::localizedString(HalfTimeKey), kit::localizedString(FullTimeKey) }, BarFontSize);
    m_barDelegate = std::make_shared<BarDelegate>(*this);
    m_toolBar->setDelegate(m_barDelegate);
    contentView().addSubview(m_toolBar);

    for (size_t i = 0; i < m_marketButtons.size(); ++i) {
        auto button = makeChoiceButton();
        button->setBackgroundImage(kit::Image::imageNamed(MarketNormalImage), kit::ControlStateNormal);
        button->setBackgroundImage(kit::Image::imageNamed(MarketSelectedImage), kit::ControlStateSelected);
        button->setTitle(kit::localizedString(MarketKeys[i]), kit::ControlStateNormal);
        // The buttons belong to this section, so the action never outlives it.
        button->addTarget(this, KIT_ACTION(&SubmitRecommendPanKouView::didPanKouButtonClick), kit::ControlEventTouchUpInside);
        contentView().addSubview(button);
        m_marketButtons[i] = button;
    }
    for (auto& side : m_sideButtons) {
        side = makeChoiceButton();
        side->addTarget(this, KIT_ACTION(&SubmitRecommendPanKouView::didSPButtonClick), kit::ControlEventTouchUpInside);
        contentView().addSubview(side);
    }
    // Has to follow the loop above, as it dereferences each side button to set its pictures.
    setIsWinLose(false);
    for (auto& line : m_lineViews) {
        line = std::make_shared<kit::View>();
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
        contentView().addSubview(line);
    }
    m_inputPriceView->titleLabel().setText(kit::localizedString(StakeKey));
    contentView().addSubview(m_inputPriceView);
    // Fills the footer before any input: with no side picked it shows a return of 0 and posts
    // false.
    handleYaZhuData();
    m_observations.observe(kit::TextFieldTextDidChangeNotification, [this](const kit::Notification& n) {
        // The notification comes from whichever field was edited, so only this section's stake
        // field is let through. The callback holds a raw this and must not outlast the section.
        if (n.object == &m_inputPriceView->textField())
            handleYaZhuData();
    });
}

SubmitRecommendPanKouView::~SubmitRecommendPanKouView() = default;

kit::Button& SubmitRecommendPanKouView::marketButton(Market market) const
{
    return *m_marketButtons[static_cast<size_t>(market)];
}

kit::Button& SubmitRecommendPanKouView::sideButton(Side side) const
{
    return *m_sideButtons[static_cast<size_t>(side)];
}

std::string SubmitRecommendPanKouView::stakeText() const
{
    return m_inputPriceView->textField().text();
}

void SubmitRecommendPanKouView::setRaceDetailData(std::shared_ptr<ResRaceDetailData> race)
{
    m_raceDetailData = std::move(race);
    // Markets and sides are not refreshed here but in selectToolBarSelectedButtonDidChanged, once
    // the bar reports the selection. The record is stored first because that path reads it.
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(Period::FullTime));
}

std::optional<std::string> SubmitRecommendPanKouView::oddsFromTitle(std::string_view title)
{
    // Searches from the end, so parentheses earlier in a name or line do no harm: "A (B) -0.5
    // (0.93)" gives "0.93". A title without an opening one, such as the bare placeholder, gives
    // none, and a missing closing one takes the rest of the text.
    auto open = title.rfind('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    auto rest = title.substr(open + 1);
    auto close = rest.find(')');
    return std::string(close == std::string_view::npos ? rest : rest.substr(0, close));
}

// Gives the line as the other team sees it: "-0.5/-1" becomes "+0.5/+1", and "0" comes back
// unchanged. The sign to replace is settled before the loop, so a character already turned is not
// turned back.
std::string SubmitRecommendPanKouView::swappedLine(std::string line)
{
    char from = 0;
    char to = 0;
    if (line.find('+') != std::string::npos) {
        from = '+';
        to = '-';
    } else if (line.find('-') != std::string::npos) {
        from = '-';
        to = '+';
    }
    if (from) {
        for (char& c : line) {
            if (c == from)
                c = to;
        }
    }
    return line;
}

float SubmitRecommendPanKouView::returnCoins(float stake, float odds)
{
    // Single precision throughout: in double, 100 × 0.93f is 93.0000007 and would round up to 94.
    const float product = stake * odds;
    // Fractions of a coin round up: 15 at 0.87 is 13.05 and returns 14.
    return std::ceil(product);
}

std::optional<std::string> SubmitRecommendPanKouView::lineOf(Market market, Period period) const
{
    // Tested before the lookup because LineMarkets has rows for the three line markets only; the
    // fourth market's index would lie past its end.
    if (market == Market::WinLose)
        return std::nullopt;
    const ResPanKou* record = m_raceDetailData ? m_raceDetailData->raceStart().get() : nullptr;
    if (!record)
        return std::nullopt;
    const auto& row = LineMarkets[static_cast<size_t>(market)][static_cast<size_t>(period)];
    return present((record->*row.line)());
}

// Looser than lineOf, which also takes an absent or blank line as missing. The market must be one
// of the three line markets: WinLose has no row in the table and is not tested for.
bool SubmitRecommendPanKouView::isLinePresentForPreselection(Market market, Period period) const
{
    // Only the "empty" text rules a market out here; a record that says nothing at all leaves the
    // first market chosen, with no side to pick.
    const ResPanKou* record = m_raceDetailData ? m_raceDetailData->raceStart().get() : nullptr;
    if (!record)
        return true;
    const auto& row = LineMarkets[static_cast<size_t>(market)][static_cast<size_t>(period)];
    auto line = (record->*row.line)();
    return !line || *line != kit::localizedString(EmptyKey);
}

// The bar must already hold the new index when this runs, since didPanKouButtonClick reads the
// period from the bar. The first line market not marked empty wins: with Rang marked empty and
// Daxiao at "2.5", Daxiao is chosen. If all three are marked empty, full time falls back to
// WinLose and half time to Rang.
void SubmitRecommendPanKouView::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    constexpr std::array<Market, 3> lineMarkets { Market::Rang, Market::Daxiao, Market::Corner };
    if (index == static_cast<int64_t>(Period::FullTime)) {
        marketButton(Market::WinLose).setUserInteractionEnabled(true);
        Market chosen = Market::WinLose;
        for (Market market : lineMarkets) {
            if (isLinePresentForPreselection(market, Period::FullTime)) {
                chosen = market;
                break;
            }
        }
        didPanKouButtonClick(&marketButton(chosen));
    } else if (index == static_cast<int64_t>(Period::HalfTime)) {
        Market chosen = Market::Rang;
        for (Market market : lineMarkets) {
            if (isLinePresentForPreselection(market, Period::HalfTime)) {
                chosen = market;
                break;
            }
        }
        didPanKouButtonClick(&marketButton(chosen));
        // The three outcome odds are used for full time only, so this button takes no taps until
        // full time is chosen again.
        marketButton(Market::WinLose).setUserInteractionEnabled(false);
    }
}

// Compares pointers, so the result depends on the array being in the order of Market. A button
// from elsewhere, or null, gives none, and didPanKouButtonClick then changes nothing.
std::optional<SubmitRecommendPanKouView::Market> SubmitRecommendPanKouView::marketOf(const kit::Button* button) const
{
    for (size_t i = 0; i < m_marketButtons.size(); ++i) {
        if (m_marketButtons[i].get() == button)
            return static_cast<Market>(i);
    }
    return std::nullopt;
}

std::optional<SubmitRecommendPanKouView::Side> SubmitRecommendPanKouView::sideOf(const kit::Button* button) const
{
    for (size_t i = 0; i < m_sideButtons.size(); ++i) {
        if (m_sideButtons[i].get() == button)
            return static_cast<Side>(i);
    }
    return std::nullopt;
}

// Changes the pictures and hides or shows the middle button, but not the widths. Those follow in
// doLayout, which reads m_isWinLose, so a layout has to be requested afterwards.
void SubmitRecommendPanKouView::setIsWinLose(bool winLose)
{
    m_isWinLose = winLose;
    auto normal = kit::Image::imageNamed(winLose ? ThreeSidesNormalImage : TwoSidesNormalImage);
    auto selected = kit::Image::imageNamed(winLose ? ThreeSidesSelectedImage : TwoSidesSelectedImage);
    for (auto& side : m_sideButtons) {
        side->setBackgroundImage(normal, kit::ControlStateNormal);
        side->setBackgroundImage(selected, kit::ControlStateSelected);
    }
    sideButton(Side::Middle).setHidden(!winLose);
}

void SubmitRecommendPanKouView::didPanKouButtonClick(kit::Button* tapped)
{
    auto market = marketOf(tapped);
    if (!market)
        return;
    for (auto& button : m_marketButtons)
        button->setSelected(button.get() == tapped);
    setIsWinLose(*market == Market::WinLose);
    for (auto& side : m_sideButtons)
        side->setSelected(false);
    // Odds and side are dropped together, so a pick from the previous market cannot count in the
    // new one. setYazhu then posts false, which stands until a side is tapped again.
    m_spData.reset();
    setYazhu(std::nullopt);

    const std::string empty = kit::localizedString(EmptyKey);
    // Whatever index is not half time counts as full time.
    const auto period = static_cast<Period>(m_toolBar->selectedIndex() == static_cast<uint64_t>(Period::HalfTime) ? 0 : 1);
    const ResPanKou* record = m_raceDetailData ? m_raceDetailData->raceStart().get() : nullptr;
    // Which sides may be chosen: only those with a real line (for the line markets) and odds.
    std::array<bool, 3> choosable {};
    if (*market != Market::WinLose) {
        const auto& row = LineMarkets[static_cast<size_t>(*market)][static_cast<size_t>(period)];
        m_type = row.type;
        auto line = lineOf(*market, period);
        // A market without a line sends none: never the "empty" text, never an older market's.
        m_pankouData = line;
        if (!line) {
            sideButton(Side::Left).setTitle(empty, kit::ControlStateNormal);
            sideButton(Side::Right).setTitle(empty, kit::ControlStateNormal);
        } else {
            // A line exists only if lineOf found a record, so record is not null in this branch.
            auto leftOdds = present((record->*row.leftOdds)());
            auto rightOdds = present((record->*row.rightOdds)());
            sideButton(Side::Left).setTitle(kit::format(SideTitleFormat, { kit::localizedString(row.leftName), *line, leftOdds.value_or(empty) }), kit::ControlStateNormal);
            // Only the title is turned. With "-0.5" the host button shows "-0.5" and the guest
            // button "+0.5", while m_pankouData keeps "-0.5" whichever side is tapped.
            const std::string rightLine = row.swapsSign ? swappedLine(*line) : *line;
            sideButton(Side::Right).setTitle(kit::format(SideTitleFormat, { kit::localizedString(row.rightName), rightLine, rightOdds.value_or(empty) }), kit::ControlStateNormal);
            choosable[static_cast<size_t>(Side::Left)] = leftOdds.has_value();
            choosable[static_cast<size_t>(Side::Right)] = rightOdds.has_value();
        }
    } else if (period == Period::FullTime) {
        m_type = WinLoseType;
        // 1X2 has no line: whatever line market was chosen before, its line is not sent.
        m_pankouData.reset();
        // The host's odds decide for the whole row: without them the three buttons show the
        // placeholder and none can be chosen, whatever the other two hold.
        const bool anyOdds = record && present((record->*OutcomeOdds[0])());
        for (size_t i = 0; i < m_sideButtons.size(); ++i) {
            auto odds = record ? present((record->*OutcomeOdds[i])()) : std::nullopt;
            if (!anyOdds)
                m_sideButtons[i]->setTitle(empty, kit::ControlStateNormal);
            else
                m_sideButtons[i]->setTitle(kit::format(OutcomeTitleFormat, { kit::localizedString(OutcomeKeys[i]), odds.value_or(empty) }), kit::ControlStateNormal);
            choosable[i] = anyOdds && odds.has_value();
        }
    }
    // choosable starts as all false, so a side that no branch above allowed takes no taps; in the
    // line markets that includes the hidden middle one.
    for (size_t i = 0; i < m_sideButtons.size(); ++i)
        m_sideButtons[i]->setUserInteractionEnabled(choosable[i]);
    setNeedsLayout();
}

void SubmitRecommendPanKouView::didSPButtonClick(kit::Button* tapped)
{
    auto side = sideOf(tapped);
    // The flag is tested here as well because this method can be called directly, without a touch.
    if (!side || !tapped->isUserInteractionEnabled())
        return;
    for (auto& button : m_sideButtons)
        button->setSelected(button.get() == tapped);
    // Has to come before setYazhu, which works out the return from m_spData at once; in the other
    // order the footer would use the previous odds.
    m_spData = oddsFromTitle(tapped->titleForState(kit::ControlStateNormal).value_or(""));
    setYazhu(SideCodes[static_cast<size_t>(*side)]);
}

void SubmitRecommendPanKouView::setYazhu(std::optional<std::string> yazhu)
{
    m_yazhu = std::move(yazhu);
    handleYaZhuData();
}

// Runs after each change of side or stake and posts every time, even when the answer is the same
// as before. Without a session the balance shows as 0.
void SubmitRecommendPanKouView::handleYaZhuData()
{
    const float stake = InputPriceView::floatValue(stakeText());
    const auto& session = NetworkManager::manager().session();
    const long long balance = session ? static_cast<long long>(session->coin()) : 0;
    bool finished = false;
    float returned = 0;
    // With a side picked, 100 at 0.93 shows a return of 93 and posts true; a stake of 9 shows 0
    // and posts false. Odds that do not parse count as 0, so the return is 0, yet the pick is
    // still reported as finished.
    if (m_yazhu && stake >= LeastStake) {
        const float odds = m_spData ? oddsValue(*m_spData) : 0;
        returned = returnCoins(stake, odds);
        finished = true;
    }
    footerTitleLabel().setText(kit::format(kit::localizedString(ReturnKey), { balance, returned }));
    kit::NotificationCenter::defaultCenter().post(NotificationIsYaZhuFinish, this, finished);
}

void SubmitRecommendPanKouView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    const double width = kit::Screen::mainScreen().bounds().width();
    m_toolBar->setFrame({ 0, 0, width, BarHeight });
    m_lineViews[0]->setFrame({ 0, BarHeight - SubmitRecommendPanKouLineHeight, width, SubmitRecommendPanKouLineHeight });
    // The five gaps are the two outer insets and the three spaces between buttons, which works
    // only while inset and gap are equal. On a width of 375 each button is (375 - 50) / 4 = 81.25
    // wide and the last one ends at 365.
    const double marketWidth = (width - 5 * Gap) / 4;
    double x = SubmitRecommendPanKouInset;
    for (auto& button : m_marketButtons) {
        button->setFrame({ x, BarHeight + ButtonTopInRow, marketWidth, ButtonHeight });
        x += marketWidth + Gap;
    }
    const double sidesRow = m_lineViews[0]->frame().maxY() + SubmitRecommendPanKouRowHeight;
    m_lineViews[1]->setFrame({ 0, sidesRow, width, SubmitRecommendPanKouLineHeight });
    const size_t count = m_isWinLose ? 3 : 2;
    // On a width of 375, two sides are (375 - 20 - 10) / 2 = 172.5 wide and three are (375 - 20 -
    // 20) / 3, about 111.7.
    const double sideWidth = (width - SubmitRecommendPanKouInset * 2 - Gap * static_cast<double>(count - 1)) / static_cast<double>(count);
    x = SubmitRecommendPanKouInset;
    for (size_t i = 0; i < m_sideButtons.size(); ++i) {
        auto& button = m_sideButtons[i];
        // Skipped before x moves on; otherwise the hidden button would take a slot and push the
        // right one past the edge.
        if (!m_isWinLose && i == static_cast<size_t>(Side::Middle))
            continue;
        button->setFrame({ x, sidesRow + ButtonTopInRow, sideWidth, ButtonHeight });
        x += sideWidth + Gap;
    }
    m_lineViews[2]->setFrame({ 0, m_lineViews[1]->frame().maxY() + SubmitRecommendPanKouRowHeight, width, SubmitRecommendPanKouLineHeight });
    m_lineViews[3]->setFrame({ 0, 0, width, SubmitRecommendPanKouLineHeight });
    m_lineViews[4]->setFrame({ 0, m_lineViews[2]->frame().maxY() + SubmitRecommendPanKouRowHeight - 1, width, SubmitRecommendPanKouLineHeight });
    // Counted from the bottom: 176 - 44 puts the stake row at 132.
    m_inputPriceView->setFrame({ 0, SubmitRecommendPanKouContentHeight - SubmitRecommendPanKouRowHeight, width, SubmitRecommendPanKouRowHeight });
}

double SubmitRecommendPanKouView::getContentViewHeight() const
{
    return SubmitRecommendPanKouContentHeight;
}

double SubmitRecommendPanKouView::getButtonHeight()
{
    return ButtonHeight;
}
