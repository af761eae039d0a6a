#pragma once

#include "community/NewsChooseImageViewDelegate.h"
#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {
class Button;
class Control;
class Image;
}
class CanDeleteImageView;

// The post editor's photo strip on white: the chosen photos as square cells with delete badges,
// three to a row and at most two rows, 15 points apart and from the edges, followed by the add
// button ("add_image"), which hides at six photos. Its owner sets the photos and wires the add
// button. Main thread.
class NewsChooseImageView : public kit::View {
public:
    static constexpr size_t MaximumImages = 6;

    explicit NewsChooseImageView(const kit::Rect& frame = {});

    std::shared_ptr<NewsChooseImageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NewsChooseImageViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<const kit::Image>>& images() const { return m_images; }
    // Makes one cell per photo, in order, each badge tagged with its photo's index; hides the add
    // button at six photos. Lays nothing out: the owner asks for a layout.
    void setImages(std::vector<std::shared_ptr<const kit::Image>> images);
    const std::shared_ptr<kit::Button>& addImageButton() const { return m_addImageButton; }
    const std::vector<std::shared_ptr<CanDeleteImageView>>& imageViews() const { return m_imageViews; }

    // The height the strip needs for its photos at the main screen's width: one row below three
    // photos, two from three on.
    double getViewHeight() const;
    void layoutSubviews() override;
    // Tells the delegate the index of the badge's photo.
    void deleteButtonClick(kit::Control* button);

    // The side of a cell in a strip `width` wide.
    static double cellSide(double width);

private:
    std::weak_ptr<NewsChooseImageViewDelegate> m_delegate;
    std::vector<std::shared_ptr<const kit::Image>> m_images;
    std::shared_ptr<kit::Button> m_addImageButton;
    std::vector<std::shared_ptr<CanDeleteImageView>> m_imageViews;
};
