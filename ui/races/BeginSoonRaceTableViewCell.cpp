/*
 * Hides the score and corner views once, on construction, and starts the info column at the status
 * view's right edge.
 */
#include "ui/races/BeginSoonRaceTableViewCell.h"

BeginSoonRaceTableViewCell::BeginSoonRaceTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : RaceTableViewCell(style, std::move(reuseIdentifier))
{
    scoreContentView()->setHidden(true);
    cornerContentView()->setHidden(true);
}

double BeginSoonRaceTableViewCell::otherInfoContentX() const
{
    return statusContentView()->frame().maxX();
}
