#pragma once

#include "kit/ui/TextField.h"

// A text field whose text and editing rectangles are the platform's inset by their own edge
// insets (zero at creation). Neither setter asks for a new layout.
class HNTextField : public kit::TextField {
public:
    using kit::TextField::TextField;

    const kit::EdgeInsets& textEdgeInsets() const { return m_textEdgeInsets; }
    void setTextEdgeInsets(const kit::EdgeInsets& insets) { m_textEdgeInsets = insets; }
    const kit::EdgeInsets& editingTextEdgeInsets() const { return m_editingTextEdgeInsets; }
    void setEditingTextEdgeInsets(const kit::EdgeInsets& insets) { m_editingTextEdgeInsets = insets; }

    kit::Rect textRectForBounds(const kit::Rect& bounds) const override;
    kit::Rect editingRectForBounds(const kit::Rect& bounds) const override;

private:
    kit::EdgeInsets m_textEdgeInsets;
    kit::EdgeInsets m_editingTextEdgeInsets;
};
