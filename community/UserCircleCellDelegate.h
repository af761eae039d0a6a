#pragma once

class UserCircleCell;

// Told when the follow button of a follow list's row is tapped. Main thread.
class UserCircleCellDelegate {
public:
    virtual ~UserCircleCellDelegate() = default;
    virtual void userCircleCellAddFollowButtonClicked(UserCircleCell&) { }
};
