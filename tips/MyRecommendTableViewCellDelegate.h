#pragma once

class MyRecommendTableViewCell;

// Told when the author of a tip in the user's bought tips is tapped. Main thread.
class MyRecommendTableViewCellDelegate {
public:
    virtual ~MyRecommendTableViewCellDelegate() = default;
    virtual void myRecommendTableViewCellDidUserInfoButtonClick(MyRecommendTableViewCell&) { }
};
