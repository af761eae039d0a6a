/*
 * Maps a match's raceStatus to a row phase, leaving most options at their defaults.
 */
#include "ui/races/RaceRowOptions.h"

#include "service/models/ResRace.h"

RaceRowOptions RaceRowOptions::forStatus(const ResRace& race)
{
    RaceRowOptions options;
    switch (race.raceStatus()) {
    case ResRace::NotBegun:
        options.phase = Phase::NotBegun;
        break;
    case ResRace::Finished:
        options.phase = Phase::Finished;
        break;
    // A status other than NotBegun or Finished counts as live.
    default:
        options.phase = Phase::Live;
        break;
    }
    // Set for every phase, but make() applies it only to live rows.
    options.greenOpeningLine = true;
    return options;
}
