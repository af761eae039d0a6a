#pragma once

class RaceTableViewCell;

// What a match row tells the list that owns it. Every operation is optional. Main thread.
class RaceTableViewCellDelegate {
public:
    virtual ~RaceTableViewCellDelegate() = default;
    // The star was tapped by a logged-in user; the list turns the favourite on or off and sets the
    // star's selected state itself.
    virtual void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) { }
};
