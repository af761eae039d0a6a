#pragma once

class RecommendTableViewCell;

// Told when the author of a tip in a match's tips tab is tapped. Main thread.
class RecommendTableViewCellDelegate {
public:
    virtual ~RecommendTableViewCellDelegate() = default;
    virtual void recommendTableViewCellDidUserInfoButtonClick(RecommendTableViewCell&) { }
};
