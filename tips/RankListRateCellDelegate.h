#pragma once

class RankListRateCell;

// Told when the follow button of a ranking row is tapped. Main thread.
class RankListRateCellDelegate {
public:
    virtual ~RankListRateCellDelegate() = default;
    virtual void rankListRateCellAddFollowButtonClicked(RankListRateCell&) { }
};
