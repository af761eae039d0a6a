/*
 * Keeps an empty view stretched over the whole table row, while the "no comments" look is a
 * separate static step that works on whichever DataEmptyView it is given, not just this row's.
 */
#include "community/EmptyCommentCell.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/ScreenSize.h"

namespace {

constexpr const char* EmptyImage = "no_comments";
constexpr const char* EmptyTitleKey = "race_no_comments";
constexpr const char* EmptyTitleColor = "B1B4B7";

}

void EmptyCommentCell::showNoComments(DataEmptyView& empty)
{
    empty.imageView().setImage(kit::Image::imageNamed(EmptyImage));
    empty.setTitle(kit::localizedString(EmptyTitleKey));
    empty.setTitleLabelColor(kit::Color::colorWithHexRGB(EmptyTitleColor));
    // The constant is a downward shift of 50; the shortest screens get 0.
    empty.setYOffset(ScreenSize::isShortest() ? 0 : EmptyViewYOffset);
    empty.refreshButton().setHidden(true);
}

EmptyCommentCell::EmptyCommentCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_emptyView(std::make_shared<DataEmptyView>())
{
    contentView()->addSubview(m_emptyView);
}

void EmptyCommentCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    m_emptyView->setFrame({ 0, 0, bounds().width(), bounds().height() });
    // Requested explicitly, so that a title, picture or offset the host changed is placed even
    // when the row's size stayed the same.
    m_emptyView->setNeedsLayout();
}
