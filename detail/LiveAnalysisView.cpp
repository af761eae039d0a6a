/*
 * Shows the expected corners and goals of a running match beside the actual ones, with a wrapped
 * explanation below. Each setter keeps its record and writes the labels straight away, with a
 * fallback for a missing record, so the setters can be called in any order. Heights and frames are
 * worked out from the screen's width rather than the view's bounds, and getViewHeight and doLayout
 * share tipsSize so that the reported height matches the placed text.
 */
#include "detail/LiveAnalysisView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Screen.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

#include <algorithm>

namespace {

constexpr double TipsFontSize = 10;
constexpr const char* TipsColor = "6F6F71";
constexpr double LiveAnalysisLineWidth = 0.5;
constexpr const char* NarrowFormat = "%.1f(±%.1f)";
constexpr const char* WideFormat = "%.2f(±%.2f)";
constexpr const char* ActualFormat = "%lu : %lu";
constexpr const char* NoActual = "-";
constexpr const char* StatusFormat = "%@(%@)";
// The key of the explanation holds a control byte of its own.
const std::string TipsKey = std::string("race") + '\x10' + "_analysis_live_tips";

}

LiveAnalysisView::LiveAnalysisView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(std::nullopt);
    addSubview(m_leftNameView);
    m_detailInfoView->setIsDashLine(false);
    addSubview(m_detailInfoView);
    m_tipsContentView->setBackgroundColor(std::nullopt);
    m_tipsLabel->setFont(FontAdditional::defaultFontWithSize(TipsFontSize));
    m_tipsLabel->setTextColor(kit::Color::colorWithHexRGB(TipsColor));
    // Zero lifts the limit on lines, so the explanation can wrap as far as it needs.
    m_tipsLabel->setNumberOfLines(0);
    m_tipsLabel->setText(kit::localizedString(TipsKey));
    m_tipsContentView->addSubview(m_tipsLabel);
    addSubview(m_tipsContentView);
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_lineView);
    m_leftNameView->headerLabel().setTextColor(ColorAdditional::textRedColor());
    // Running both setters with null fills the labels with their fallback texts before any data
    // arrives.
    setLiveAnalysis(nullptr);
    setLiveScore(nullptr);
}

std::string LiveAnalysisView::expectationText(double value, double spread)
{
    // A value of 9.5 with a spread of 1.5 reads "9.5(±1.5)" on a narrow screen and "9.50(±1.50)"
    // on a wider one.
    return kit::format(ScreenSize::isNarrow() ? NarrowFormat : WideFormat, { value, spread });
}

// Static and working only on the column passed in, so it can fill a column outside this view too.
// A score with 2 host goals and 1 guest goal gives "2 : 1".
void LiveAnalysisView::fillActual(AnalysisDetailInfoBaseView& column, const ResScore* score)
{
    if (!score) {
        column.cornerActualLabel().setText(std::string(NoActual));
        column.scoreActualLabel().setText(std::string(NoActual));
    } else {
        column.cornerActualLabel().setText(kit::format(ActualFormat, { score->hostCorner(), score->guestCorner() }));
        column.scoreActualLabel().setText(kit::format(ActualFormat, { score->hostGoal(), score->guestGoal() }));
    }
    column.setNeedsLayout();
}

void LiveAnalysisView::setStatusString(std::optional<std::string> statusString)
{
    m_statusString = std::move(statusString);
    // Without a status the part before the bracket is empty and only the bracketed caption
    // remains.
    m_leftNameView->headerLabel().setText(kit::format(StatusFormat, { m_statusString.value_or(""), kit::localizedString("race_analysis_live") }));
    m_leftNameView->setNeedsLayout();
}

void LiveAnalysisView::setLiveAnalysis(std::shared_ptr<ResRaceAnalysisLive> liveAnalysis)
{
    m_liveAnalysis = std::move(liveAnalysis);
    // A default record stands in for a missing one, so the label code needs no null branch. It has
    // to be declared before the reference, which may be bound to it until the end of the method.
    const ResRaceAnalysisLive none;
    const ResRaceAnalysisLive& live = m_liveAnalysis ? *m_liveAnalysis : none;
    // The forecast shows one total for both teams; each count is converted first, so the addition
    // is done in floating point.
    const double corners = static_cast<double>(live.hostCorner()) + static_cast<double>(live.guestCorner());
    const double goals = static_cast<double>(live.hostGoal()) + static_cast<double>(live.guestGoal());
    m_detailInfoView->cornerAnalysisLabel().setText(expectationText(corners, live.cornerOffset()));
    m_detailInfoView->scoreAnalysisLabel().setText(expectationText(goals, live.goalOffset()));
    m_detailInfoView->setNeedsLayout();
}

void LiveAnalysisView::setLiveScore(std::shared_ptr<ResScore> liveScore)
{
    m_liveScore = std::move(liveScore);
    fillActual(*m_detailInfoView, m_liveScore.get());
}

kit::Size LiveAnalysisView::tipsSize() const
{
    const double screen = kit::Screen::mainScreen().bounds().width();
    // The text wraps within the screen less both insets: 300 on a screen 320 wide.
    return m_tipsLabel->sizeThatFits({ screen - 2 * TipsInset, 0 });
}

double LiveAnalysisView::getViewHeight() const
{
    return m_leftNameView->getViewHeight() + tipsSize().height + 2 * TipsInset;
}

void LiveAnalysisView::layoutSubviews()
{
    kit::View::layoutSubviews();
    doLayout();
}

void LiveAnalysisView::doLayout()
{
    const double screen = kit::Screen::mainScreen().bounds().width();
    const double height = m_leftNameView->getViewHeight();
    m_leftNameView->setFrame({ 0, 0, NameWidth, height });
    m_detailInfoView->setFrame({ NameWidth, 0, screen - NameWidth, m_detailInfoView->getViewHeight() });
    kit::Size tips = tipsSize();
    // The explanation starts where the name column ends, so the info column must not be taller
    // than that column or the two would overlap.
    m_tipsContentView->setFrame({ 0, height, screen, tips.height + 2 * TipsInset });
    // The cap keeps the label inside the right inset even if the measured width comes out larger.
    m_tipsLabel->setFrame({ TipsInset, TipsInset, std::min(screen - 2 * TipsInset, tips.width), tips.height });
    m_lineView->setFrame({ 0, 0, screen, LiveAnalysisLineWidth });
}
