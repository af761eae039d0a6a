#pragma once

#include "ui/races/RaceTableViewCell.h"

// The match row for a match that has not begun: no score and corner columns, the info column right
// after the status column. Main thread.
class BeginSoonRaceTableViewCell : public RaceTableViewCell {
public:
    BeginSoonRaceTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

protected:
    double otherInfoContentX() const override;
};
