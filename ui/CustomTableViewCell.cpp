/*
 * Lays out a row by hand from the natural sizes of its icon, title and arrow, after the base
 * layout, whose frames for the icon and title it replaces.
 */
#include "ui/CustomTableViewCell.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double IconLeft = 8;
constexpr double TitleGap = 5;
constexpr double ArrowRightInset = 10;

}

CustomTableViewCell::CustomTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_arrowImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("arrow_normal")))
{
    contentView()->addSubview(m_arrowImageView);
}

void CustomTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    kit::Rect content = contentView()->frame();
    double width = content.width();
    double height = content.height();

    kit::ImageView* icon = imageView();
    kit::Size iconSize = ImageViewAdditional::imageSize(*icon);
    icon->setFrame({ IconLeft, (height - iconSize.height) / 2, iconSize.width, iconSize.height });

    kit::Label* title = textLabel();
    kit::Size text = title->sizeThatFits({});
    // The icon must be placed first, as the title starts from its right edge: an icon 24 points
    // wide ends at 32, so the title starts at 37.
    title->setFrame({ icon->frame().maxX() + TitleGap, (height - text.height) / 2, text.width, text.height });

    kit::Size arrow = ImageViewAdditional::imageSize(*m_arrowImageView);
    // In a content view 320 points wide, an arrow 8 wide starts at 302 and ends at 310.
    m_arrowImageView->setFrame({ width - ArrowRightInset - arrow.width, (height - arrow.height) / 2, arrow.width, arrow.height });
}
