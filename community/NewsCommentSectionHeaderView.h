#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Label;
}

// The strip above a post's comments: the comment count in small grey type on the light grey.
// Main thread.
class NewsCommentSectionHeaderView : public kit::View {
public:
    explicit NewsCommentSectionHeaderView(const kit::Rect& frame = {});
    ~NewsCommentSectionHeaderView() override;

    const std::shared_ptr<kit::Label>& titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_titleLabel;
};
