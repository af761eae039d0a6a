/*
 * Sets the frames of the title and value labels after the base layout, whose content view frame
 * they are measured against.
 */
#include "profile/SubTitleTableViewCell.h"

#include "kit/ui/Label.h"

namespace {

constexpr double SubTitleSideInset = 10;

}

void SubTitleTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    kit::Rect content = contentView()->frame();
    kit::Label* title = textLabel();
    kit::Size t = title->sizeThatFits({});
    title->setFrame({ SubTitleSideInset, (content.height() - t.height) / 2, t.width, t.height });
    if (kit::Label* detail = detailTextLabel()) {
        kit::Size d = detail->sizeThatFits({});
        // In a row 300 wide, a value 40 wide starts at 300 - 10 - 40 = 250.
        detail->setFrame({ content.width() - SubTitleSideInset - d.width, (content.height() - d.height) / 2, d.width, d.height });
    }
}
