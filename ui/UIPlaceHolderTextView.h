#pragma once

#include "kit/base/Observations.h"
#include "kit/ui/TextView.h"

#include <memory>
#include <string>

namespace kit {
class Label;
struct Notification;
}

// A text view that shows a grey placeholder while it is empty and keeps the caret line 7 points
// above the visible bottom while the user types. Its text is inset as the placeholder label is, so
// typing starts where the placeholder starts. An empty placeholder switches all of this off.
// The placeholder label (tag 999) is made at the first draw (here: layout pass) with a non-empty
// placeholder, with the colour and font of that moment; its text follows `placeholder` at every
// draw. The view watches the text-did-change notice of every text view from creation to
// destruction. Main thread.
class UIPlaceHolderTextView : public kit::TextView {
public:
    static constexpr long PlaceholderTag = 999;

    explicit UIPlaceHolderTextView(const kit::Rect& frame = {});
    ~UIPlaceHolderTextView() override;

    const std::string& placeholder() const { return m_placeholder; }
    // None of the three setters asks for a redraw.
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    const kit::Color& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const kit::Color& color) { m_placeholderColor = color; }
    const kit::Font& placeholderFont() const { return m_placeholderFont; }
    void setPlaceholderFont(const kit::Font& font) { m_placeholderFont = font; }
    // Null until the first draw with a non-empty placeholder.
    kit::Label* placeHolderLabel() const { return m_placeHolderLabel.get(); }

    // Text set by code shows or hides the placeholder as typing does.
    void setText(std::string_view) override;
    // Fades the placeholder in or out in 0.25 s and scrolls the caret into sight in 0.2 s; the
    // notice may be null (text set by code).
    void textChanged(const kit::Notification*);

    void layoutSubviews() override;

private:
    void drawPlaceholder();

    std::string m_placeholder;
    kit::Color m_placeholderColor;
    kit::Font m_placeholderFont;
    std::shared_ptr<kit::Label> m_placeHolderLabel;
    kit::Observations m_observations;
};
