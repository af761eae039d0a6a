/*
 * Shows three sets of rates in a grid of four equal rows. The constructor writes the captions and
 * colours, which stay fixed, and setTagRate writes the nine value cells through rateText, which
 * turns a fraction sent as text into a percentage. The cells are a snapshot: a later change to the
 * stored ResTagRate object appears only after setTagRate is called again.
 */
#include "detail/AnalysisFocusRateHistoryView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/LabelView.h"

namespace {

constexpr const char* CaptionColor = "F2F8FD";
constexpr const char* StripedColor = "F3F5F6";
constexpr const char* PercentFormat = "%.0f%%";

// A rate as shown: the fraction as a whole percentage, the product taken in single precision and
// rounded half to even (0.125 shows 12%, 0.575 58%); "empty" for none or a rate not above 0.
std::string rateText(const std::optional<std::string>& rate)
{
    if (!rate)
        return kit::localizedString("empty");
    float value = BaseResponse::singleFromText(*rate);
    // Written as a negated comparison so that NaN also ends up as "empty", which a test for value
    // <= 0 would let through. A small positive rate passes: 0.004 shows as 0%.
    if (!(value > 0))
        return kit::localizedString("empty");
    // Keep this a float. For 0.575 the single-precision product is exactly 57.5 and shows 58%; in
    // double precision it would be about 57.499999 and show 57%.
    float percent = value * 100.0f;
    return kit::format(PercentFormat, { percent });
}

// `caption` is a localization key, not the text itself. The value cells get only their background
// here.
void fillRow(FourColumnView& row, const char* caption, const kit::Color& captionBackground, const kit::Color& valuesBackground)
{
    row.columnView1().textLabel().setText(kit::localizedString(caption));
    row.columnView1().setBackgroundColor(captionBackground);
    for (LabelView* cell : { &row.columnView2(), &row.columnView3(), &row.columnView4() })
        cell->setBackgroundColor(valuesBackground);
}

}

AnalysisFocusRateHistoryView::AnalysisFocusRateHistoryView(const kit::Rect& frame)
    : kit::View(frame)
{
    const kit::Color caption = kit::Color::colorWithHexRGB(CaptionColor);
    const kit::Color white = kit::Color::whiteColor();
    // The header row has its colours the other way round: a white first cell and tinted column
    // captions.
    fillRow(*m_headerView, "statistics", white, caption);
    m_headerView->columnView1().textLabel().setTextColor(ColorAdditional::textRedColor());
    m_headerView->columnView2().textLabel().setText(kit::localizedString("focus_rate"));
    m_headerView->columnView3().textLabel().setText(kit::localizedString("goal_big_rate"));
    m_headerView->columnView4().textLabel().setText(kit::localizedString("goal_small_rate"));
    fillRow(*m_hostFocusRateView, "race_host", caption, white);
    fillRow(*m_guestFocusRateView, "race_guest", caption, kit::Color::colorWithHexRGB(StripedColor));
    fillRow(*m_leagueFocusRateView, "league", caption, white);
    for (const auto& row : { m_headerView, m_hostFocusRateView, m_guestFocusRateView, m_leagueFocusRateView })
        addSubview(row);
    // Makes the value cells go through the same path as real data before the first rates arrive.
    setTagRate(nullptr);
}

void AnalysisFocusRateHistoryView::setTagRate(std::shared_ptr<ResTagRate> tagRate)
{
    m_tagRate = std::move(tagRate);
    // Used in place of a null pointer, so the fill calls need no checks. It has to live as long as
    // `rates`, which may refer to it.
    const ResTagRate none;
    const ResTagRate& rates = m_tagRate ? *m_tagRate : none;
    auto fill = [](FourColumnView& row, const std::optional<std::string>& focus, const std::optional<std::string>& big, const std::optional<std::string>& small) {
        row.columnView2().textLabel().setText(rateText(focus));
        row.columnView3().textLabel().setText(rateText(big));
        row.columnView4().textLabel().setText(rateText(small));
        row.setNeedsLayout();
    };
    // The order of the arguments is the order of columns 2 to 4 and has to match the captions set
    // in the constructor.
    fill(*m_hostFocusRateView, rates.hostJueShaRate(), rates.hostGoalBigRate(), rates.hostGoalSmallRate());
    fill(*m_guestFocusRateView, rates.guestJueShaRate(), rates.guestGoalBigRate(), rates.guestGoalSmallRate());
    fill(*m_leagueFocusRateView, rates.leagueJueShaRate(), rates.leagueGoalBigRate(), rates.leagueGoalSmallRate());
}

void AnalysisFocusRateHistoryView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    double y = 0;
    // The order of this list is the order on screen: tops at 0, 30, 60 and 90, ending at
    // ViewHeight, 120.
    for (const auto& row : { m_headerView, m_hostFocusRateView, m_guestFocusRateView, m_leagueFocusRateView }) {
        row->setFrame({ 0, y, width, RowHeight });
        y += RowHeight;
    }
}
