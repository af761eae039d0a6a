/*
 * Fills a table row with one FriendCellView and passes taps on its follow button to a weakly held
 * delegate, with the cell itself as the argument.
 */
#include "community/UserCircleCell.h"

#include "community/FriendCellView.h"
#include "kit/ui/Button.h"
#include "kit/ui/MemberAction.h"

UserCircleCell::UserCircleCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_cellView(std::make_shared<FriendCellView>())
{
    contentView()->addSubview(m_cellView);
    m_cellView->followButton()->addTarget(this, KIT_ACTION(&UserCircleCell::followButtonClick), kit::ControlEventTouchUpInside);
}

void UserCircleCell::followButtonClick(kit::Control*)
{
    if (auto delegate = m_delegate.lock())
        delegate->userCircleCellAddFollowButtonClicked(*this);
}

void UserCircleCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    m_cellView->setFrame(bounds());
    // Marking the view first makes layoutIfNeeded lay it out in this pass even when its frame has
    // not changed.
    m_cellView->setNeedsLayout();
    m_cellView->layoutIfNeeded();
}
