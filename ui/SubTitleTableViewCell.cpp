/*
 * Sets a row's title 10 points from the left edge and its optional detail 10 points from the
 * right, each at its own fitting size and centred vertically, after the base's layout.
 */
#include "ui/SubTitleTableViewCell.h"

#include "kit/ui/Label.h"

namespace {

constexpr double SideInset = 10;

}

void SubTitleTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    kit::Rect content = contentView()->frame();
    kit::Label* title = textLabel();
    kit::Size t = title->sizeThatFits({});
    title->setFrame({ SideInset, (content.height() - t.height) / 2, t.width, t.height });
    if (kit::Label* detail = detailTextLabel()) {
        kit::Size d = detail->sizeThatFits({});
        detail->setFrame({ content.width() - SideInset - d.width, (content.height() - d.height) / 2, d.width, d.height });
    }
}
