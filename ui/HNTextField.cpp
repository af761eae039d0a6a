#include "ui/HNTextField.h"

#include <algorithm>

namespace {

// Whether the platform's field shows its clear button now (its own test is private to it).
bool platformClearButtonShows(const kit::TextField& field)
{
    if (field.text().empty())
        return false;
    switch (field.clearButtonMode()) {
    case kit::TextFieldViewMode::Never:
        return false;
    case kit::TextFieldViewMode::WhileEditing:
        return field.isEditing();
    case kit::TextFieldViewMode::UnlessEditing:
        return !field.isEditing();
    case kit::TextFieldViewMode::Always:
        return true;
    }
    return false;
}

}

kit::Rect HNTextField::textRectForBounds(const kit::Rect& bounds) const
{
    return kit::TextField::textRectForBounds(bounds).inset(m_textEdgeInsets);
}

kit::Rect HNTextField::editingRectForBounds(const kit::Rect& bounds) const
{
    // The platform's editing rectangle is built on its text rectangle through the virtual call,
    // which here would carry textEdgeInsets too; it is built on the platform's own text rectangle
    // instead, so the two sets of insets stay apart.
    kit::Rect editing = kit::TextField::textRectForBounds(bounds);
    if (platformClearButtonShows(*this))
        editing.size.width = std::max(0.0, std::min(editing.maxX(), clearButtonRectForBounds(bounds).minX()) - editing.x());
    return editing.inset(m_editingTextEdgeInsets);
}
