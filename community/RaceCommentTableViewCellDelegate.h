#pragma once

class RaceCommentTableViewCell;

// What a comment row tells its host; every operation is optional. The host reads the comment of the
// tapped row through the row's comment(). Main thread.
class RaceCommentTableViewCellDelegate {
public:
    virtual ~RaceCommentTableViewCellDelegate() = default;
    // The reply icon was tapped while a user is logged in (the row applies the login gate itself).
    virtual void raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell&) { }
    // The match or post a comment belongs to was tapped (only rows that show it send this).
    virtual void commentTableViewCellOwnerInfoClicked(RaceCommentTableViewCell&) { }
    // The commenter's avatar or name was tapped; no session is needed.
    virtual void raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell&) { }
};
