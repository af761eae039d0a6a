/*
 * Builds the strip and two rows that other panels derive from, and frames them. The constructor
 * fixes the colours and the parent of each view once; layoutSubviews then works out the frames
 * from the current width alone, so it can run again after any resize. Subclasses put their own
 * views into the strip and the rows, call this layout from theirs and place their content with
 * centre.
 */
#include "detail/AnalysisBackgroundBaseView.h"

#include "kit/ui/ImageView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double AnalysisBackgroundCaptionFontSize = 10;
constexpr double AnalysisBackgroundLineWidth = 0.5;
constexpr const char* PredictedRowColor = "FBFBFC";

}

AnalysisBackgroundBaseView::AnalysisBackgroundBaseView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(std::nullopt);
    m_headerContentView->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_headerLabel->setFont(FontAdditional::defaultFontWithSize(AnalysisBackgroundCaptionFontSize));
    m_headerLabel->setTextColor(ColorAdditional::analysisGrayColor());
    m_headerContentView->addSubview(m_headerLabel);
    m_contentView1->setBackgroundColor(kit::Color::colorWithHexRGB(PredictedRowColor));
    m_contentView2->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    for (const auto& line : { m_headerLineView, m_middleLineView, m_buttomLineView })
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_contentView1->addSubview(m_headerLineView);
    m_contentView2->addSubview(m_middleLineView);
    m_contentView2->addSubview(m_buttomLineView);
    addSubview(m_headerContentView);
    addSubview(m_contentView1);
    addSubview(m_contentView2);
}

// The result is in the coordinates of the view's parent. With left 100, width 100, height 32 and a
// fitting size of 40 by 12 the frame is { 130, 10, 40, 12 }. A view larger than its box sticks out
// equally on both sides.
void AnalysisBackgroundBaseView::centre(kit::View& view, double left, double width, double height)
{
    kit::Size size;
    // A picture is measured by its image; without one the size is zero, so the view takes up no
    // room.
    if (auto* image = dynamic_cast<kit::ImageView*>(&view))
        size = image->image() ? image->image()->size() : kit::Size {};
    else
        size = view.sizeThatFits({});
    view.setFrame({ left + (width - size.width) / 2, (height - size.height) / 2, size.width, size.height });
}

void AnalysisBackgroundBaseView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_headerContentView->setFrame({ 0, 0, width, HeaderHeight });
    centre(*m_headerLabel, 0, width, HeaderHeight);
    m_contentView1->setFrame({ 0, HeaderHeight, width, RowHeight });
    m_contentView2->setFrame({ 0, HeaderHeight + RowHeight, width, RowHeight });
    m_headerLineView->setFrame({ 0, 0, width, AnalysisBackgroundLineWidth });
    m_middleLineView->setFrame({ 0, 0, width, AnalysisBackgroundLineWidth });
    // Line frames are relative to the row that holds them: 32 - 0.5 = 31.5 in row 2, which is 83.5
    // in the whole panel.
    m_buttomLineView->setFrame({ 0, RowHeight - AnalysisBackgroundLineWidth, width, AnalysisBackgroundLineWidth });
}
