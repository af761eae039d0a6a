#pragma once

#include "tips/MyRecommendTableViewCell.h"

// The row of the user's bought tips: the grouped row with the tip's author shown.
class MyRecommendBuyTableViewCell : public MyRecommendTableViewCell {
public:
    MyRecommendBuyTableViewCell(kit::TableViewCellStyle, std::string reuseIdentifier);
};
