#pragma once

#include "community/UserCircleCellDelegate.h"
#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Control;
}
class FriendCellView;

// A row of the follow lists: a FriendCellView filling the row, whose follow button is reported to
// the delegate. Main thread.
class UserCircleCell : public kit::TableViewCell {
public:
    UserCircleCell(kit::TableViewCellStyle, std::string reuseIdentifier);

    const std::shared_ptr<FriendCellView>& cellView() const { return m_cellView; }

    std::shared_ptr<UserCircleCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UserCircleCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void followButtonClick(kit::Control*);
    void layoutSubviews() override;

private:
    std::shared_ptr<FriendCellView> m_cellView;
    std::weak_ptr<UserCircleCellDelegate> m_delegate;
};
