#pragma once

// The quick filters of the live list.
enum class RaceQuickFilter : long {
    Focus = 1, // matches of focus 1 or more
    Corner = 2, // matches with an opening corner line
    Faved = 3, // favourites
    All = 4, // every match
};
