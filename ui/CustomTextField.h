#pragma once

#include "kit/ui/TextField.h"

// A text field whose placeholder is inset 8 points at each side and whose text 5 points, so the
// placeholder starts 3 points to the right of the typed text; no vertical inset.
class CustomTextField : public kit::TextField {
public:
    using kit::TextField::TextField;

    kit::Rect placeholderRectForBounds(const kit::Rect& bounds) const override;
    kit::Rect textRectForBounds(const kit::Rect& bounds) const override;
    kit::Rect editingRectForBounds(const kit::Rect& bounds) const override;
};
