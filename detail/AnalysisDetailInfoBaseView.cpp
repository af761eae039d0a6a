/*
 * Fills the strip and rows of the base panel with a left and a right half and draws the vertical
 * lines over both rows. The pictures and labels are created once, and their texts are left to the
 * users of the accessors. The separator between the halves is the one view that is swapped at run
 * time: setIsDashLine builds it and layoutSubviews gives it its frame.
 */
#include "detail/AnalysisDetailInfoBaseView.h"

#include "kit/ui/Image.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double ValueFontSize = 12;
constexpr double AnalysisDetailInfoBaseLineWidth = 0.5;
constexpr const char* AnalysisDetailInfoCornerImage = "race_detail_conner";
constexpr const char* ScoreImage = "race_analysis_soccer";
constexpr const char* DashLineImage = "race_detail_analysis_dashline";

}

AnalysisDetailInfoBaseView::AnalysisDetailInfoBaseView(const kit::Rect& frame)
    : AnalysisBackgroundBaseView(frame)
{
    m_cornerImageView->setImage(kit::Image::imageNamed(AnalysisDetailInfoCornerImage));
    m_scoreImageView->setImage(kit::Image::imageNamed(ScoreImage));
    headerContentView().addSubview(m_cornerImageView);
    headerContentView().addSubview(m_scoreImageView);
    for (const auto& label : { m_cornerAnalysisLabel, m_scoreAnalysisLabel, m_cornerActualLabel, m_scoreActualLabel }) {
        label->setFont(FontAdditional::defaultFontWithSize(ValueFontSize));
        label->setTextColor(ColorAdditional::textBlackColor());
    }
    contentView1().addSubview(m_cornerAnalysisLabel);
    contentView1().addSubview(m_scoreAnalysisLabel);
    contentView2().addSubview(m_cornerActualLabel);
    contentView2().addSubview(m_scoreActualLabel);
    m_lineView1->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // The vertical line belongs to the panel and not to a row, because it runs through both rows.
    addSubview(m_lineView1);
}

void AnalysisDetailInfoBaseView::setIsDashLine(bool isDashLine)
{
    m_isDashLine = isDashLine;
    // The old separator has to leave the view tree before the pointer is replaced, since
    // afterwards nothing here could reach it. This also happens when the same style is set twice.
    if (m_lineView2)
        m_lineView2->removeFromSuperview();
    if (isDashLine) {
        m_lineView2 = std::make_shared<kit::ImageView>(kit::Image::imageNamed(DashLineImage));
    } else {
        m_lineView2 = std::make_shared<kit::View>();
        m_lineView2->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    }
    addSubview(m_lineView2);
    // The new separator has no proper frame until the next layout.
    setNeedsLayout();
}

void AnalysisDetailInfoBaseView::layoutSubviews()
{
    AnalysisBackgroundBaseView::layoutSubviews();
    // At a width of 200 the left box covers 0 to 100 and the right one 100 to 200; the labels are
    // centred inside their rows, the pictures inside the strip.
    const double half = bounds().width() / 2;
    centre(*m_cornerImageView, 0, half, HeaderHeight);
    centre(*m_scoreImageView, half, half, HeaderHeight);
    centre(*m_cornerAnalysisLabel, 0, half, RowHeight);
    centre(*m_cornerActualLabel, 0, half, RowHeight);
    centre(*m_scoreAnalysisLabel, half, half, RowHeight);
    centre(*m_scoreActualLabel, half, half, RowHeight);
    // Starts below the strip at 20 and is 2 * 32 = 64 high, so it ends at 84, the panel's bottom.
    m_lineView1->setFrame({ 0, HeaderHeight, AnalysisDetailInfoBaseLineWidth, 2 * RowHeight });
    if (m_lineView2)
        m_lineView2->setFrame({ half, HeaderHeight, AnalysisDetailInfoBaseLineWidth, 2 * RowHeight });
}
