/*
 * Layers a hidden spinner over a picture and keeps it centred as the cell changes size; whoever
 * loads the picture shows and hides it.
 */
#include "community/CollectionViewImageCell.h"

#include "kit/ui/ImageView.h"
#include "ui/CircleProgressView.h"

CollectionViewImageCell::CollectionViewImageCell(const kit::Rect& frame)
    : kit::CollectionViewCell(frame)
    , m_imageView(std::make_shared<kit::ImageView>())
    , m_indicatorView(std::make_shared<CircleProgressView>(kit::Rect { 0, 0, SpinnerSide, SpinnerSide }))
{
    m_imageView->setContentMode(kit::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_imageView);
    m_indicatorView->setHidden(true);
    m_indicatorView->setColor(kit::Color::whiteColor());
    contentView()->addSubview(m_indicatorView);
}

void CollectionViewImageCell::layoutSubviews()
{
    kit::CollectionViewCell::layoutSubviews();
    m_imageView->setFrame(contentView()->bounds());
    // Needs the picture's new frame first; both views share contentView, so the centre needs no
    // conversion.
    m_indicatorView->setCenter(m_imageView->center());
}
