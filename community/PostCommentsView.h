#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ImageView;
class Label;
}

// The comment bar across the bottom of a comment list: a light grey strip with a top line and a
// white rounded box holding a pencil and the "post_comments" invitation. The screen that shows it
// adds its tap recognizer to contentView (the box), which takes touches. Main thread.
class PostCommentsView : public kit::View {
public:
    explicit PostCommentsView(const kit::Rect& frame = {});
    ~PostCommentsView() override;

    const std::shared_ptr<kit::ImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<kit::Label>& wordLabel() const { return m_wordLabel; }
    const std::shared_ptr<kit::View>& contentView() const { return m_contentView; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::Label> m_wordLabel;
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<kit::View> m_lineView;
};
