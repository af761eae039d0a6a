/*
 * Builds a tip row from stacked layers and switches its background between a middle-row and a
 * last-row look. The constructor makes the layers once, and setIsLastRow then changes only which
 * of them are hidden, so a reused cell can change its look without being rebuilt. layoutSubviews
 * places the layers whether hidden or not, so a switch of look needs no new frames. A tap on the
 * author button is passed on to the delegate.
 */
#include "tips/MyRecommendTableViewCell.h"

#include "kit/ui/Image.h"
#include "kit/ui/MemberAction.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenSize.h"

namespace {

constexpr double RowInsetNarrow = 5;
constexpr double RowInset = 7.5;
constexpr double HairlineHeight = 0.5;
constexpr const char* LastRowImage = "table_last_row_bg_big";

}

MyRecommendTableViewCell::MyRecommendTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_whiteBackgroundView(std::make_shared<kit::View>())
    , m_bottomLineView(std::make_shared<kit::View>())
    , m_roundCornerBackgroundView(std::make_shared<kit::ImageView>())
    , m_recommendDetailView(std::make_shared<RecommendDetailCellView>())
{
    setBackgroundColor(kit::Color::clearColor());
    contentView()->setBackgroundColor(kit::Color::clearColor());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    m_whiteBackgroundView->setBackgroundColor(kit::Color::whiteColor());
    m_roundCornerBackgroundView->setImage(kit::Image::imageNamed(LastRowImage));
    m_bottomLineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // Later subviews lie in front: both backgrounds go in first, the summary over them and the
    // hairline on top.
    contentView()->addSubview(m_whiteBackgroundView);
    contentView()->addSubview(m_roundCornerBackgroundView);
    contentView()->addSubview(m_recommendDetailView);
    contentView()->addSubview(m_bottomLineView);
    m_recommendDetailView->setIsShowUserInfo(false);
    m_recommendDetailView->userInfoClickButton()->addTarget(this, KIT_ACTION(&MyRecommendTableViewCell::userInfoClickButtonClick), kit::ControlEventTouchUpInside);
    // Goes through the setter so that the hidden flags agree with m_isLastRow from the start;
    // otherwise both backgrounds would show together.
    setIsLastRow(false);
}

void MyRecommendTableViewCell::setIsLastRow(bool isLastRow)
{
    m_isLastRow = isLastRow;
    m_whiteBackgroundView->setHidden(isLastRow);
    m_bottomLineView->setHidden(isLastRow);
    m_roundCornerBackgroundView->setHidden(!isLastRow);
}

void MyRecommendTableViewCell::userInfoClickButtonClick(kit::Control*)
{
    // The delegate is held weakly; once it is gone, the tap does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->myRecommendTableViewCellDidUserInfoButtonClick(*this);
}

void MyRecommendTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const double margin = ScreenSize::isNarrow() ? RowInsetNarrow : RowInset;
    const double width = bounds().width();
    const double height = bounds().height();
    // The white band is one point narrower than the picture on each side. With a width of 375 and
    // a margin of 7.5 it starts at 8.5 and is 358 wide, while the picture starts at 7.5 and is 360
    // wide.
    m_whiteBackgroundView->setFrame({ margin + 1, 0, width - 2 * margin - 2, height });
    // Starting half a point above the row and 2 points taller than it, the picture ends 1.5 points
    // below the row.
    m_roundCornerBackgroundView->setFrame({ margin, -0.5, width - 2 * margin, height + 2 });
    m_recommendDetailView->setFrame({ margin, 0, width - 2 * margin, height });
    // Marks the summary and lays it out at once, so its contents are placed anew even when its
    // frame has not changed.
    m_recommendDetailView->setNeedsLayout();
    m_recommendDetailView->layoutIfNeeded();
    // The width is read back from the white band, so this line must stay after the one that sets
    // the band's frame.
    m_bottomLineView->setFrame({ margin + 1, contentView()->bounds().height() - HairlineHeight, m_whiteBackgroundView->frame().width(), HairlineHeight });
}
