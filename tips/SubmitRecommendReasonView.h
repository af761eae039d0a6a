#pragma once

#include "tips/HeaderFooterBaseView.h"

#include <memory>

class UIPlaceHolderTextView;

// The tip form's reason section, captioned "race_recommend_reason_title": a white text view of
// 110 points that takes at most MaximumLength UTF-16 units; an edit that would make the text
// longer is dropped. Main thread.
class SubmitRecommendReasonView : public HeaderFooterBaseView {
public:
    static constexpr long MaximumLength = 200;

    explicit SubmitRecommendReasonView(const kit::Rect& frame = {});
    ~SubmitRecommendReasonView() override;

    UIPlaceHolderTextView& textView() const { return *m_textView; }

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    class TextDelegate;

    std::shared_ptr<UIPlaceHolderTextView> m_textView;
    std::shared_ptr<TextDelegate> m_textDelegate;
};
