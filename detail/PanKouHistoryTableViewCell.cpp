/*
 * Builds the labels and hairlines of a history row once, then refills and places them as the cell
 * is reused. setContent writes the texts and colours and asks for a layout, and layoutSubviews
 * works out every frame from the content view's current size. Since a label's fitting size depends
 * on its text, new content needs that layout pass to be centred again.
 */
#include "detail/PanKouHistoryTableViewCell.h"

#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

namespace {

constexpr double FontSize = 12;
constexpr double ShortScreenColumn = 40;
constexpr double Column = 50;
constexpr double PanKouHistoryLineWidth = 0.5;

// A label of its fitting size centred in the column from x to x + width.
void centre(kit::Label& label, double x, double width, double height)
{
    // The fitting must come before the size is read, or the label would be centred by its former
    // text. A label 30 wide in a column of 50 starts 10 after x.
    label.sizeToFit();
    kit::Size size = label.frame().size;
    label.setFrame({ x + (width - size.width) / 2, (height - size.height) / 2, size.width, size.height });
}

}

PanKouHistoryTableViewCell::PanKouHistoryTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    for (size_t k = 0; k < m_labels.size(); ++k) {
        auto label = std::make_shared<kit::Label>();
        label->setFont(FontAdditional::defaultFontWithSize(FontSize));
        label->setTextColor(k == 0 ? kit::Color::redColor() : ColorAdditional::textBlackColor());
        // These three labels fill their whole column so that their background colours the cell,
        // hence the text is centred by alignment. The others are centred by their frame.
        if (k >= 1 && k <= 3)
            label->setTextAlignment(kit::TextAlignment::Center);
        contentView()->addSubview(label);
        m_labels[k] = label;
    }
    for (auto& line : m_vlineViews) {
        line = std::make_shared<kit::View>();
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
        contentView()->addSubview(line);
    }
    m_bottomLineView = std::make_shared<kit::View>();
    m_bottomLineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    contentView()->addSubview(m_bottomLineView);
}

double PanKouHistoryTableViewCell::narrowColumnWidth()
{
    return ScreenSize::isShort() ? ShortScreenColumn : Column;
}

void PanKouHistoryTableViewCell::setContent(const PanKouHistoryRowContent& content)
{
    for (size_t k = 0; k < m_labels.size(); ++k)
        m_labels[k]->setText(content.texts[k]);
    m_labels[0]->setTextColor(content.minuteColor);
    // A missing colour is written as clear, so a reused cell loses the marks of the row it showed
    // before.
    m_labels[1]->setBackgroundColor(content.scoreBackground.value_or(kit::Color::clearColor()));
    m_labels[2]->setBackgroundColor(content.oddsBackground.value_or(kit::Color::clearColor()));
    m_labels[3]->setBackgroundColor(content.lineBackground.value_or(kit::Color::clearColor()));
    setNeedsLayout();
}

void PanKouHistoryTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double h = contentView()->bounds().height();
    const double c = narrowColumnWidth();
    // The four wide columns share what the two narrow ones leave: w = 320 and c = 40 give q = 60,
    // with lines at 40, 80, 140, 200 and 260.
    const double q = (w - 2 * c) / 4;
    centre(*m_labels[0], 0, c, h);
    m_labels[1]->setFrame({ c, 0, c, h });
    m_labels[2]->setFrame({ 2 * c, 0, q, h });
    m_labels[3]->setFrame({ 2 * c + q, 0, q, h });
    centre(*m_labels[4], 2 * c + 2 * q, q, h);
    // The last column takes the remainder up to the right edge.
    centre(*m_labels[5], 2 * c + 3 * q, w - 2 * c - 3 * q, h);
    // The five inner column edges, one for each view in m_vlineViews; the two sizes must stay
    // equal.
    const double lines[] = { c, 2 * c, 2 * c + q, 2 * c + 2 * q, 2 * c + 3 * q };
    for (size_t k = 0; k < m_vlineViews.size(); ++k)
        m_vlineViews[k]->setFrame({ lines[k], 0, PanKouHistoryLineWidth, h });
    m_bottomLineView->setFrame({ 0, h - PanKouHistoryLineWidth, w, PanKouHistoryLineWidth });
}
