/*
 * Gives a two-row odds table its fixed look once, in the constructor: colours, row captions and
 * thin rules. Both rows go through one helper, so here they differ only in caption key and
 * background. layoutSubviews then places everything from the current bounds, and the owner fills
 * in the caption and value cells.
 */
#include "detail/AnalysisPanMianView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"

namespace {

constexpr const char* AnalysisPanMianCaptionColor = "F2F8FD";
constexpr const char* FirstRowColor = "F3F5F6";
constexpr double AnalysisPanMianLineWidth = 0.5;

void fillPanMianRow(FourColumnView& row, const char* key, const kit::Color& background)
{
    for (LabelView* cell : { &row.columnView1(), &row.columnView2(), &row.columnView3(), &row.columnView4() })
        cell->setBackgroundColor(background);
    row.columnView1().textLabel().setText(kit::localizedString(key));
    row.setColumn1Width(AnalysisPanMianView::RowLabelWidth);
}

}

AnalysisPanMianView::AnalysisPanMianView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(std::nullopt);
    m_leftHeaderView->setBackgroundColor(kit::Color::colorWithHexRGB(AnalysisPanMianCaptionColor));
    fillPanMianRow(*m_lastView, "last_before_race", kit::Color::whiteColor());
    fillPanMianRow(*m_firstView, "first_before_race", kit::Color::colorWithHexRGB(FirstRowColor));
    for (const auto& line : { m_uplineView, m_vlineView, m_hlineView })
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_leftHeaderView);
    addSubview(m_lastView);
    addSubview(m_firstView);
    // The rules are added after the cells so that they draw over the backgrounds they overlap.
    addSubview(m_uplineView);
    addSubview(m_vlineView);
    addSubview(m_hlineView);
}

void AnalysisPanMianView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    m_leftHeaderView->setFrame({ 0, 0, CaptionWidth, height });
    // In bounds of 320 by 60 each row is 262 wide and 30 high, at y 0 and 30.
    m_lastView->setFrame({ CaptionWidth, 0, width - CaptionWidth, height / 2 });
    m_firstView->setFrame({ CaptionWidth, height / 2, width - CaptionWidth, height / 2 });
    m_uplineView->setFrame({ 0, 0, width, AnalysisPanMianLineWidth });
    // Lies inside the caption cell's right edge, x 57.5 to 58, so the rows lose no width.
    m_vlineView->setFrame({ CaptionWidth - AnalysisPanMianLineWidth, 0, AnalysisPanMianLineWidth, height });
    m_hlineView->setFrame({ 0, height - AnalysisPanMianLineWidth, CaptionWidth, AnalysisPanMianLineWidth });
}
