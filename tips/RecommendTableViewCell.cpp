/*
 * Builds the row once in the constructor and stretches its summary over whatever size the table
 * gives it. A tap on the summary's author button goes through userInfoClickButtonClick to the
 * weakly held delegate, and is dropped when no delegate is alive.
 */
#include "tips/RecommendTableViewCell.h"

#include "kit/ui/MemberAction.h"
#include "ui/ColorAdditional.h"

namespace {

constexpr double RecommendHairlineHeight = 0.5;

}

RecommendTableViewCell::RecommendTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_recommendView(std::make_shared<RecommendDetailCellView>())
    , m_hLineView(std::make_shared<kit::View>())
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(kit::Color::whiteColor());
    m_recommendView->setIsShowUserInfo(true);
    contentView()->addSubview(m_recommendView);
    m_hLineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // Added after the summary, which fills the row, so the hairline is drawn over it.
    contentView()->addSubview(m_hLineView);
    m_recommendView->userInfoClickButton()->addTarget(this, KIT_ACTION(&RecommendTableViewCell::userInfoClickButtonClick), kit::ControlEventTouchUpInside);
}

void RecommendTableViewCell::userInfoClickButtonClick(kit::Control*)
{
    if (auto delegate = m_delegate.lock())
        delegate->recommendTableViewCellDidUserInfoButtonClick(*this);
}

void RecommendTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    m_recommendView->setFrame({ 0, 0, size.width, size.height });
    // Marked first so that layoutIfNeeded has work to do even when the frame is unchanged.
    m_recommendView->setNeedsLayout();
    m_recommendView->layoutIfNeeded();
    m_hLineView->setFrame({ 0, size.height - RecommendHairlineHeight, size.width, RecommendHairlineHeight });
}
