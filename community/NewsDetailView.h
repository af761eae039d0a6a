#pragma once

#include "kit/ui/View.h"

#include <memory>

class PostCommentsView;

// The view of a post's detail: the comment list's area (contentView) above the comment bar, 50
// points high across the bottom, on the background grey. Main thread.
class NewsDetailView : public kit::View {
public:
    static constexpr double BarHeight = 50;

    explicit NewsDetailView(const kit::Rect& frame = {});
    ~NewsDetailView() override;

    const std::shared_ptr<kit::View>& contentView() const { return m_contentView; }
    const std::shared_ptr<PostCommentsView>& postCommentsView() const { return m_postCommentsView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<PostCommentsView> m_postCommentsView;
};
