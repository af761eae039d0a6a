/*
 * Keeps one image view per picture and places them by arithmetic from the main screen's width, not
 * from its own bounds. Setting pictures rebuilds the image views. The layout pass and the height
 * query run the same placement, so the height can be asked for before any layout pass. A tap
 * reaches the weakly held delegate as the tag of the image view that was hit.
 */
#include "community/NewsImageView.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "service/models/ResPicture.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double LeftMargin = 15;
constexpr double Gap = 10;
// The same count as RowLength, as a double for the width formula; the two have to change together
// or the cells no longer fill the row.
constexpr double NewsImageColumns = 3;
constexpr long RowLength = 3;
constexpr const char* PlaceholderName = "news_image_placeholder";

// Column and row of the cell of picture `index` among `count`: four pictures make two rows of two.
std::pair<long, long> placeOf(size_t index, size_t count)
{
    // Index 2 of four pictures lands in column 0, row 1; index 2 of five lands in column 2, row 0.
    const long perRow = count == 4 ? 2 : RowLength;
    const long i = static_cast<long>(index);
    return { i % perRow, i / perRow };
}

}

NewsImageView::NewsImageView(const kit::Rect& frame)
    : kit::View(frame)
{
}

void NewsImageView::setPictures(ModelList<ResPicture> pictures)
{
    m_pictures = std::move(pictures);
    // Clearing the vector alone would leave the old cells in the view tree, under the new ones.
    for (const auto& old : m_imageViews)
        old->removeFromSuperview();
    m_imageViews.clear();
    // A null list leaves the grid empty. A null entry within a list still gets a cell below, with
    // an empty address, so tags keep matching positions in the list.
    if (!m_pictures)
        return;
    long index = 0;
    for (const auto& picture : *m_pictures) {
        auto imageView = std::make_shared<kit::ImageView>();
        addSubview(imageView);
        imageView->setContentMode(kit::ContentMode::ScaleAspectFill);
        imageView->setClipsToBounds(true);
        imageView->setTag(index++);
        m_imageViews.push_back(imageView);
        ImageViewAdditional::setImageWithURL(imageView, picture ? picture->original().value_or("") : std::string(), PlaceholderName);
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addTarget(this, KIT_ACTION(&NewsImageView::didImageViewClick));
        imageView->addGestureRecognizer(tap);
        imageView->setUserInteractionEnabled(true);
    }
    setNeedsLayout();
}

double NewsImageView::imageWidthFor(size_t count, double screenWidth)
{
    // On a screen 320 wide a single picture gets 320 / 2 - 15 = 145; any other count gets (320 -
    // 30 - 20) / 3 = 90, four pictures included.
    if (count == 1)
        return screenWidth / 2 - LeftMargin;
    return (screenWidth - 2 * LeftMargin - (NewsImageColumns - 1) * Gap) / NewsImageColumns;
}

double NewsImageView::calculateImageWidth() const
{
    return imageWidthFor(m_imageViews.size(), kit::Screen::mainScreen().bounds().width());
}

void NewsImageView::doLayout()
{
    const double side = calculateImageWidth();
    const size_t count = m_imageViews.size();
    for (size_t i = 0; i < count; ++i) {
        auto& imageView = *m_imageViews[i];
        // Cells past the limit are skipped and keep whatever frame they had, which is why
        // getViewHeight reads the last shown cell and not the last cell.
        imageView.setHidden(i >= MaximumShown);
        if (i >= MaximumShown)
            continue;
        auto [column, row] = placeOf(i, count);
        imageView.setFrame({ LeftMargin + static_cast<double>(column) * (side + Gap), static_cast<double>(row) * (side + Gap), side, side });
    }
}

double NewsImageView::getViewHeight()
{
    // Placing first makes the frame read below current. With five pictures and a side of 90 the
    // last cell is in row 1, so the height is 100 + 90 = 190.
    doLayout();
    const size_t shown = std::min(m_imageViews.size(), MaximumShown);
    return shown == 0 ? 0 : m_imageViews[shown - 1]->frame().maxY();
}

void NewsImageView::didImageViewClick(kit::GestureRecognizer* recognizer)
{
    auto* view = recognizer ? recognizer->view() : nullptr;
    if (!view)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->newsImageViewDidClick(*this, view->tag());
}

void NewsImageView::layoutSubviews()
{
    kit::View::layoutSubviews();
    doLayout();
}
