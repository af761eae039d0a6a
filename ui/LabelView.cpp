/*
 * Shows one short text in the middle of a cell, measuring the label again at each layout pass.
 */
#include "ui/LabelView.h"

#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double FontSize = 10;

}

LabelView::LabelView(const kit::Rect& frame)
    : kit::View(frame)
    , m_textLabel(std::make_shared<kit::Label>())
{
    setBackgroundColor(std::nullopt);
    m_textLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_textLabel->setTextColor(ColorAdditional::textBlackColor());
    addSubview(m_textLabel);
}

void LabelView::layoutSubviews()
{
    kit::View::layoutSubviews();
    kit::Size text = m_textLabel->sizeThatFits({});
    // A text 80 wide in a cell 60 wide starts at -10 and so spills 10 points over each side.
    m_textLabel->setFrame({ (frame().width() - text.width) / 2, (frame().height() - text.height) / 2, text.width, text.height });
}
