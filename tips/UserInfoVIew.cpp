/*
 * Shows a photo of fixed size at the left edge and gives the name what width remains after the
 * photo and an adjustable gap.
 */
#include "tips/UserInfoVIew.h"

#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double UserInfoVIewPhotoSize = 30;
constexpr double UserInfoVIewNameFontSize = 12;

}

UserInfoVIew::UserInfoVIew()
    : m_nameLabel(std::make_shared<kit::Label>())
    , m_photoImageView(std::make_shared<kit::ImageView>())
{
    m_nameLabel->setFont(FontAdditional::defaultFontWithSize(UserInfoVIewNameFontSize));
    m_nameLabel->setTextColor(ColorAdditional::textBlackColor());
    // Half the side as radius makes the square a circle; the clipping below is what cuts the image
    // to it.
    m_photoImageView->layer().setCornerRadius(UserInfoVIewPhotoSize / 2);
    m_photoImageView->setClipsToBounds(true);
    addSubview(m_photoImageView);
    addSubview(m_nameLabel);
}

void UserInfoVIew::setNameToPhotoSpace(double space)
{
    m_nameToPhotoSpace = space;
    // The gap is read only during layout, so a new value needs a new pass to show.
    setNeedsLayout();
}

void UserInfoVIew::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    m_photoImageView->setFrame({ 0, (height - UserInfoVIewPhotoSize) / 2, UserInfoVIewPhotoSize, UserInfoVIewPhotoSize });
    constexpr double Unbounded = std::numeric_limits<double>::max();
    const auto name = m_nameLabel->sizeThatFits({ Unbounded, Unbounded });
    // The name keeps its natural width up to the space left: in a view 100 wide with a gap of 8
    // that is 100 - 30 - 8 = 62. The outer max stops a view narrower than photo and gap from
    // giving a negative width.
    const double nameWidth = std::max(0.0, std::min(name.width, width - UserInfoVIewPhotoSize - m_nameToPhotoSpace));
    m_nameLabel->setFrame({ UserInfoVIewPhotoSize + m_nameToPhotoSpace, (height - name.height) / 2, nameWidth, name.height });
}
