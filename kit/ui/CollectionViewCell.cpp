/*
 * Wraps a content view that follows the cell's size, and holds the selected and highlighted flags,
 * each of which asks for a redraw when set and appears in the attribute dump while on.
 */
#include "kit/ui/CollectionViewCell.h"

namespace kit {

CollectionViewCell::CollectionViewCell()
    : CollectionViewCell(Rect {})
{
}

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : View(frame)
    , m_contentView(std::make_shared<View>(Rect { {}, frame.size }))
{
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    setNeedsDisplay();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void CollectionViewCell::prepareForReuse() { }

void CollectionViewCell::layoutSubviews()
{
    // Uses the cell's own coordinates, so the origin stays zero wherever the collection places the
    // cell.
    m_contentView->setFrame({ {}, bounds().size });
}

std::vector<std::string> CollectionViewCell::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    if (m_selected)
        out.push_back("selected");
    if (m_highlighted)
        out.push_back("highlighted");
    return out;
}

}
