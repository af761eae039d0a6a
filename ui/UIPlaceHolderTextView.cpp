/*
 * Puts a placeholder label inside a text view and keeps the caret visible. Layout creates the
 * label and refreshes its wording; changes of the text, whether notified or set by code, meet in
 * textChanged, which fades the label and scrolls. Both paths look the label up by its tag.
 */
#include "ui/UIPlaceHolderTextView.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Label.h"

namespace {

constexpr double LabelInset = 8;
constexpr double UIPlaceHolderTextFadeDuration = 0.25;
constexpr double CaretScrollDuration = 0.2;
constexpr double CaretMargin = 7;

}

UIPlaceHolderTextView::UIPlaceHolderTextView(const kit::Rect& frame)
    : kit::TextView(frame)
    , m_placeholderColor(kit::Color::lightGrayColor())
    , m_placeholderFont(font())
{
    // The typed text and the caret start where the placeholder does (LabelInset from the top and
    // the left), and wrap at the placeholder's width.
    setTextContainerInset({ LabelInset, LabelInset - kit::TextView::LinePadding, LabelInset, LabelInset - kit::TextView::LinePadding });
    // Ends with the view, so the handler never sees a dead one.
    m_observations.observe(kit::TextViewTextDidChangeNotification, [this](const kit::Notification& notification) { textChanged(&notification); });
}

UIPlaceHolderTextView::~UIPlaceHolderTextView() = default;

void UIPlaceHolderTextView::setText(std::string_view text)
{
    // The base takes the text first, since textChanged reads it back to choose the label's alpha.
    kit::TextView::setText(text);
    textChanged(nullptr);
}

// The notice's sender is not looked at: the method works from this view's own text and selection.
void UIPlaceHolderTextView::textChanged(const kit::Notification*)
{
    if (m_placeholder.empty())
        return;
    // Finds nothing until a layout pass has made the label; drawPlaceholder then picks the
    // starting alpha.
    if (kit::View* label = viewWithTag(PlaceholderTag)) {
        double alpha = text().empty() ? 1 : 0;
        kit::View::animate(UIPlaceHolderTextFadeDuration, [label, alpha] { label->setAlpha(alpha); });
    }
    kit::Rect caret = caretRectForPosition(selectedRange().location);
    kit::Point offset = contentOffset();
    double visibleBottom = offset.y + bounds().height() - contentInset().bottom - contentInset().top;
    // With no insets, a height of 200 and an offset of 0, a caret ending at 215 overflows by 15;
    // the target offset is 22, which leaves it 7 points above the new bottom at 222.
    double overflow = caret.maxY() - visibleBottom;
    if (overflow > 0) {
        kit::Point target { offset.x, offset.y + overflow + CaretMargin };
        kit::View::animate(CaretScrollDuration, [this, target] { setContentOffset(target); });
    }
}

void UIPlaceHolderTextView::drawPlaceholder()
{
    if (!m_placeholder.empty()) {
        if (!m_placeHolderLabel) {
            m_placeHolderLabel = std::make_shared<kit::Label>(kit::Rect { LabelInset, LabelInset, bounds().width() - 2 * LabelInset, 0 });
            m_placeHolderLabel->setLineBreakMode(kit::LineBreakMode::WordWrapping);
            m_placeHolderLabel->setNumberOfLines(0);
            m_placeHolderLabel->setFont(m_placeholderFont);
            m_placeHolderLabel->setBackgroundColor(kit::Color::clearColor());
            m_placeHolderLabel->setTextColor(m_placeholderColor);
            // Starts hidden and is shown below only if the text is empty, so text set before the
            // first layout does not flash the placeholder.
            m_placeHolderLabel->setAlpha(0);
            m_placeHolderLabel->setTag(PlaceholderTag);
            addSubview(m_placeHolderLabel);
        }
        m_placeHolderLabel->setText(m_placeholder);
        m_placeHolderLabel->sizeToFit();
        sendSubviewToBack(m_placeHolderLabel.get());
    }
    if (text().empty() && !m_placeholder.empty()) {
        if (kit::View* label = viewWithTag(PlaceholderTag))
            label->setAlpha(1);
    }
}

void UIPlaceHolderTextView::layoutSubviews()
{
    drawPlaceholder();
    kit::TextView::layoutSubviews();
}
