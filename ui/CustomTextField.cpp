/*
 * Narrows the field's bounds at the sides: 200 points leave 184 for the placeholder and 190 for
 * text.
 */
#include "ui/CustomTextField.h"

namespace {

constexpr double PlaceholderSideInset = 8;
constexpr double TextSideInset = 5;

}

kit::Rect CustomTextField::placeholderRectForBounds(const kit::Rect& bounds) const
{
    return bounds.inset({ 0, PlaceholderSideInset, 0, PlaceholderSideInset });
}

kit::Rect CustomTextField::textRectForBounds(const kit::Rect& bounds) const
{
    return bounds.inset({ 0, TextSideInset, 0, TextSideInset });
}

kit::Rect CustomTextField::editingRectForBounds(const kit::Rect& bounds) const
{
    // Equal to textRectForBounds, so the text does not shift when editing starts or ends.
    return bounds.inset({ 0, TextSideInset, 0, TextSideInset });
}
