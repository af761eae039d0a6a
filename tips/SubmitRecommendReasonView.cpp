/*
 * Builds the section around a placeholder text view whose delegate measures each proposed edit and
 * refuses one that would leave too long a text. The constructor styles the view, hands it the
 * delegate and puts it in the base class's content block. The reported height is fixed, and layout
 * stretches the text view over that block.
 */
#include "tips/SubmitRecommendReasonView.h"

#include "kit/base/Localization.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/UIPlaceHolderTextView.h"

#include <algorithm>

namespace {

constexpr double SubmitRecommendReasonContentHeight = 110;
constexpr double SubmitRecommendReasonFontSize = 14;
constexpr const char* SubmitRecommendReasonCaptionKey = "race_recommend_reason_title";

}

// The text view's delegate, owned by the section so the view's weak reference lives as long as it.
class SubmitRecommendReasonView::TextDelegate : public kit::TextViewDelegate {
public:
    bool shouldChangeTextInRange(kit::TextView& view, kit::TextRange range, const std::string& text) override
    {
        // Both texts are measured in UTF-16 units, so a character outside the basic plane, such as
        // U+1F600, counts as two.
        const long current = kit::EditableText::utf16Length(view.text());
        // Only the part of the range that lies within the text is replaced.
        const long start = std::clamp(range.location, 0L, current);
        // With 198 units of text and a range from 195 to 205, the end is clamped to 198 and 3
        // units count as replaced. Five new units then give 198 - 3 + 5 = 200 and pass; six give
        // 201 and are refused.
        const long replaced = std::clamp(range.end(), start, current) - start;
        return current - replaced + kit::EditableText::utf16Length(text) <= MaximumLength;
    }
};

SubmitRecommendReasonView::SubmitRecommendReasonView(const kit::Rect& frame)
    : HeaderFooterBaseView(frame)
    , m_textView(std::make_shared<UIPlaceHolderTextView>())
    , m_textDelegate(std::make_shared<TextDelegate>())
{
    headerTitleLabel().setText(kit::localizedString(SubmitRecommendReasonCaptionKey));
    m_textView->setBackgroundColor(kit::Color::whiteColor());
    m_textView->setTextColor(ColorAdditional::textBlackColor());
    m_textView->setFont(FontAdditional::defaultFontWithSize(SubmitRecommendReasonFontSize));
    m_textView->setPlaceholderColor(ColorAdditional::textFieldPlaceholderColor());
    m_textView->setPlaceholderFont(FontAdditional::defaultFontWithSize(SubmitRecommendReasonFontSize));
    m_textView->setDelegate(m_textDelegate);
    contentView().addSubview(m_textView);
}

SubmitRecommendReasonView::~SubmitRecommendReasonView() = default;

void SubmitRecommendReasonView::doLayout()
{
    HeaderFooterBaseView::doLayout();
    m_textView->setFrame(contentView().bounds());
}

double SubmitRecommendReasonView::getContentViewHeight() const
{
    return SubmitRecommendReasonContentHeight;
}
