/*
 * Stacks a photo and a delete badge in one view and lays both out again from the current bounds.
 * The owner sets the photo and handles the badge's taps through the accessors.
 */
#include "community/CanDeleteImageView.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* DeleteImageName = "image_delete";
// The badge's distance from the top and right edges.
constexpr double BadgeInset = 5;

}

CanDeleteImageView::CanDeleteImageView(const kit::Rect& frame)
    : kit::View(frame)
    , m_imageView(std::make_shared<kit::ImageView>())
    , m_deleteButton(std::make_shared<LargeClickZoneButton>())
{
    m_imageView->setContentMode(kit::ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    addSubview(m_imageView);
    auto badge = kit::Image::imageNamed(DeleteImageName);
    m_deleteButton->setImage(badge, kit::ControlStateNormal);
    m_deleteButton->setImage(badge, kit::ControlStateSelected);
    // Added after the photo, so the badge is drawn over it.
    addSubview(m_deleteButton);
}

void CanDeleteImageView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_imageView->setFrame(bounds());
    const auto badge = m_deleteButton->imageForState(kit::ControlStateNormal);
    // In a cell 80 wide, a 20 x 20 badge gets x = 80 - 5 - 20 = 55 and y = 5.
    const kit::Size size = badge ? badge->size() : kit::Size {};
    // A square badge: its height also gives its distance from the right edge.
    m_deleteButton->setFrame({ bounds().width() - BadgeInset - size.height, BadgeInset, size.width, size.height });
}
