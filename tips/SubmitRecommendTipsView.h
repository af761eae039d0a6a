#pragma once

#include "tips/HeaderFooterBaseView.h"

namespace kit {
class ImageView;
}

// The tip form's first section: the row that leads to the tips rules ("recommend_rules" and a
// disclosure arrow), under a caption strip without caption. The form puts its tap recognizer on
// the content block; the row takes no touches itself. Main thread.
class SubmitRecommendTipsView : public HeaderFooterBaseView {
public:
    explicit SubmitRecommendTipsView(const kit::Rect& frame = {});

    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::ImageView& imageView() const { return *m_imageView; }

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::ImageView> m_imageView;
};
