/*
 * Shows photos in a three-column grid with an add button in the next free place. setImages
 * replaces the photos and rebuilds their cells, layoutSubviews computes the frames, and
 * getViewHeight has to agree with that grid. A tap on a badge only reports an index to the
 * delegate; the strip changes when setImages is called again.
 */
#include "community/NewsChooseImageView.h"

#include "community/CanDeleteImageView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* AddImageName = "add_image";
constexpr double NewsChooseImageMargin = 15;
constexpr size_t Columns = 3;

}

NewsChooseImageView::NewsChooseImageView(const kit::Rect& frame)
    : kit::View(frame)
    , m_addImageButton(std::make_shared<kit::Button>())
{
    setBackgroundColor(kit::Color::whiteColor());
    auto add = kit::Image::imageNamed(AddImageName);
    m_addImageButton->setImage(add, kit::ControlStateNormal);
    m_addImageButton->setImage(add, kit::ControlStateSelected);
    addSubview(m_addImageButton);
}

double NewsChooseImageView::cellSide(double width)
{
    // Three cells and four gaps fill the width: 375 gives (375 - 60) / 3 = 105.
    return (width - (Columns + 1) * NewsChooseImageMargin) / Columns;
}

void NewsChooseImageView::setImages(std::vector<std::shared_ptr<const kit::Image>> images)
{
    m_images = std::move(images);
    for (const auto& cell : m_imageViews)
        cell->removeFromSuperview();
    m_imageViews.clear();
    long index = 0;
    for (const auto& image : m_images) {
        auto cell = std::make_shared<CanDeleteImageView>();
        cell->imageView()->setImage(image);
        // The cells are rebuilt together with m_images, so the tags keep matching the positions in
        // it after a photo is removed.
        cell->deleteButton()->setTag(index++);
        cell->deleteButton()->addTarget(this, KIT_ACTION(&NewsChooseImageView::deleteButtonClick), kit::ControlEventTouchUpInside);
        addSubview(cell);
        m_imageViews.push_back(cell);
    }
    // Set on every call, so the button comes back once a photo is taken from a full strip.
    m_addImageButton->setHidden(m_images.size() == MaximumImages);
}

double NewsChooseImageView::getViewHeight() const
{
    // Uses the screen's width because the strip may have no frame yet. The result fits
    // layoutSubviews only while the strip is as wide as the screen.
    const double side = cellSide(kit::Screen::mainScreen().bounds().width());
    // Three photos already need the second row, for the add button. With a side of 105 the height
    // is 135 up to two photos and 255 from three on.
    return m_images.size() < Columns ? side + 2 * NewsChooseImageMargin : 2 * side + 3 * NewsChooseImageMargin;
}

void NewsChooseImageView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double side = cellSide(bounds().width());
    for (size_t i = 0; i < m_imageViews.size(); ++i) {
        // With a side of 105, index 4 falls in column 1 of row 1, so x and y are both 15 + 120 =
        // 135.
        const double x = NewsChooseImageMargin + static_cast<double>(i % Columns) * (side + NewsChooseImageMargin);
        const double y = NewsChooseImageMargin + static_cast<double>(i / Columns) * (side + NewsChooseImageMargin);
        m_imageViews[i]->setFrame({ x, y, side, side });
    }
    if (m_imageViews.empty()) {
        m_addImageButton->setFrame({ NewsChooseImageMargin, NewsChooseImageMargin, side, side });
    } else if (m_imageViews.size() == Columns) {
        // A full first row: the add button starts the second.
        m_addImageButton->setFrame({ NewsChooseImageMargin, side + 2 * NewsChooseImageMargin, side, side });
    } else {
        // One, two, four or five photos leave room to the right of the last cell. At six this
        // frame lies past the right edge, which doesn't show because setImages has hidden the
        // button.
        const auto last = m_imageViews.back()->frame();
        m_addImageButton->setFrame({ last.maxX() + NewsChooseImageMargin, last.minY(), side, side });
    }
}

void NewsChooseImageView::deleteButtonClick(kit::Control* button)
{
    if (!button)
        return;
    // The delegate is held weakly: once the owner is gone, a tap does nothing.
    if (auto d = delegate())
        d->newsChooseImageViewDidDelete(button->tag());
}
