#pragma once

#include "detail/RaceDetailViewController.h"

// The rule of the match detail the tests check as a table: where the head snaps after a drag.
class RaceDetailViewControllerTestApi {
public:
    static bool snapsCollapsed(double distance, double headHeight, bool collapsed)
    {
        return RaceDetailViewController::snapsCollapsed(distance, headHeight, collapsed);
    }
};
