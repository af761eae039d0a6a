#pragma once

#include "community/NewsImageViewDelegate.h"
#include "kit/ui/View.h"
#include "service/models/BaseResponse.h"

#include <memory>
#include <vector>

namespace kit {
class GestureRecognizer;
class ImageView;
}
class ResPicture;

// The picture grid of a post: up to six square cells in rows of three (two rows of two for four
// pictures), 15 pt from the left and 10 pt apart, each loading the picture's full-size address
// over the placeholder "news_image_placeholder". One picture gets a larger cell. The grid is as
// wide as the main screen; it reports the height its rows take. A reused grid never shows
// pictures of an earlier post. Main thread.
class NewsImageView : public kit::View {
public:
    // The cells laid out: pictures beyond the sixth are kept but not shown.
    static constexpr size_t MaximumShown = 6;

    explicit NewsImageView(const kit::Rect& frame = {});

    const ModelList<ResPicture>& pictures() const { return m_pictures; }
    // Replaces every cell: one image view per picture, tagged with its index, loading its picture.
    void setPictures(ModelList<ResPicture>);
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViews() const { return m_imageViews; }

    std::shared_ptr<NewsImageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NewsImageViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // The side of one cell for `count` pictures on a screen `screenWidth` wide.
    static double imageWidthFor(size_t count, double screenWidth);
    double calculateImageWidth() const;
    void doLayout();
    // Lays the cells out and gives the bottom of the last one (0 without pictures).
    double getViewHeight();

    void didImageViewClick(kit::GestureRecognizer*);
    void layoutSubviews() override;

private:
    ModelList<ResPicture> m_pictures;
    std::vector<std::shared_ptr<kit::ImageView>> m_imageViews;
    std::weak_ptr<NewsImageViewDelegate> m_delegate;
};
