/*
 * Builds the header or footer around a content view that each layout pass refits to the bounds.
 * The label is added inside it on first request, so a view whose text is never asked for carries
 * none.
 */
#include "kit/ui/TableViewHeaderFooterView.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double TableViewMargin = 15;
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : TableViewHeaderFooterView(Rect {})
{
    m_reuseIdentifier = std::move(reuseIdentifier);
}

TableViewHeaderFooterView::TableViewHeaderFooterView(const Rect& frame)
    : View(frame)
    , m_contentView(std::make_shared<View>(Rect { {}, frame.size }))
{
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

Label* TableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setFont(Font::systemFontOfSize(14));
        m_contentView->addSubview(m_textLabel);
    }
    return m_textLabel.get();
}

void TableViewHeaderFooterView::prepareForReuse() { }

void TableViewHeaderFooterView::layoutSubviews()
{
    Rect b = bounds();
    m_contentView->setFrame({ 0, 0, b.width(), b.height() });
    // Tests the member, as textLabel() would create the label here. A width of 320 leaves 290;
    // below 30 it is held at 0.
    if (m_textLabel)
        m_textLabel->setFrame({ TableViewMargin, 0, std::max(0.0, b.width() - 2 * TableViewMargin), b.height() });
}

}
