/*
 * Lays out a table row of four cells and its separator lines. The constructor creates and adds the
 * subviews, and layoutSubviews sizes them at each pass. The vertical lines take their positions
 * from the cell frames, so the cells must be placed first.
 */
#include "ui/FourColumnView.h"

#include "ui/ColorAdditional.h"
#include "ui/LabelView.h"

namespace {

constexpr double DefaultColumn1Width = 58;
constexpr double FourColumnLineWidth = 0.5;

std::shared_ptr<kit::View> makeLine()
{
    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    return line;
}

}

FourColumnView::FourColumnView(const kit::Rect& frame)
    : kit::View(frame)
    , m_columnView1(std::make_shared<LabelView>())
    , m_columnView2(std::make_shared<LabelView>())
    , m_columnView3(std::make_shared<LabelView>())
    , m_columnView4(std::make_shared<LabelView>())
    , m_vLineView1(makeLine())
    , m_vLineView2(makeLine())
    , m_vLineView3(makeLine())
    , m_hLineView(makeLine())
    , m_column1Width(DefaultColumn1Width)
{
    setBackgroundColor(std::nullopt);
    for (const auto& view : { m_columnView1, m_columnView2, m_columnView3, m_columnView4 })
        addSubview(view);
    // Later subviews lie on top. The lines fall inside the cells' frames, so a cell with a
    // background would cover them if they were added first.
    for (const auto& line : { m_vLineView1, m_vLineView2, m_vLineView3, m_hLineView })
        addSubview(line);
}

void FourColumnView::setColumn1Width(double width)
{
    m_column1Width = width;
    setNeedsLayout();
}

void FourColumnView::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    double height = frame().height();
    double first = m_column1Width;
    // At a width of 358 and a first column of 58, the others get 100 each and start at 58, 158 and
    // 258. The first column must not be wider than the view, or this turns negative.
    double rest = (width - first) / 3;
    m_columnView1->setFrame({ 0, 0, first, height });
    m_columnView2->setFrame({ first, 0, rest, height });
    m_columnView3->setFrame({ first + rest, 0, rest, height });
    m_columnView4->setFrame({ first + 2 * rest, 0, rest, height });
    // Each vertical line takes the last half point of its column: 57.5 to 58 for a first column of
    // 58.
    m_vLineView1->setFrame({ m_columnView1->frame().maxX() - FourColumnLineWidth, 0, FourColumnLineWidth, height });
    m_vLineView2->setFrame({ m_columnView2->frame().maxX() - FourColumnLineWidth, 0, FourColumnLineWidth, height });
    m_vLineView3->setFrame({ m_columnView3->frame().maxX() - FourColumnLineWidth, 0, FourColumnLineWidth, height });
    m_hLineView->setFrame({ 0, height - FourColumnLineWidth, width, FourColumnLineWidth });
}
