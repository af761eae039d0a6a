#pragma once

#include "community/NewsBaseView.h"

// A post as the feeds show it: the post's body with its text cut at six lines, and under it the
// comment icon with the number of comments ("0" included). Main thread.
class NewsCellView : public NewsBaseView {
public:
    static constexpr int MaximumDetailLines = 6;

    explicit NewsCellView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::ImageView>& commentImageView() const { return m_commentImageView; }
    const std::shared_ptr<kit::Label>& commentCountLabel() const { return m_commentCountLabel; }

    void setNews(const std::shared_ptr<ResNews>&) override;
    void doLayout() override;
    // The count's bottom and a margin.
    double getViewHeight() override;

private:
    std::shared_ptr<kit::ImageView> m_commentImageView;
    std::shared_ptr<kit::Label> m_commentCountLabel;
};
