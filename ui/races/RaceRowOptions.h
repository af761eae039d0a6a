#pragma once

#include "kit/base/Date.h"

#include <memory>
#include <span>

class LiveRaceGoalFlash;
class ResRace;

// How a list shows a match in the match row: what RaceRowContent::make() needs besides the match.
// Each list fills these from its own rules, for every row it fills. The defaults are a plain row of
// a match being played; a list sets what its rows differ in:
//   live list       Live, running score, live line, focus, time-line, half-time setting, goals
//   upcoming list   NotBegun, focus
//   finished list   Finished (final score), time-line
//   day list        forStatus, every row a last row; the favourites list also keepsStar
//   league-or-team  forStatus
struct RaceRowOptions {
    // The phase the row shows the match in:
    //   NotBegun  status and start time green, no score, corner or card texts (the row kind
    //             without those columns, BeginSoonRaceTableViewCell)
    //   Live      status red, the scores of the record `score` names, the star
    //   Finished  status grey, the scores of the final record, the arrow instead of the star
    enum class Phase { NotBegun,
        Live,
        Finished };
    // The record of the score, corner and card columns of a live row: the live feed's running
    // score (`liveScore`) or the match's final record (`raceEnd`). A finished row always shows the
    // final record.
    enum class Score { Running,
        Final };

    Phase phase = Phase::Live;
    Score score = Score::Final;
    // The last row of its section: the rounded background and no hairline. In lists whose sections
    // hold one match each, every row.
    bool isLastRow = false;
    // The live list's rows: the live-odds line, in green, where other rows show the start time.
    bool showsLiveLine = false;
    // The opening-odds line in green instead of grey (live rows of the day list and of the
    // league-or-team lists).
    bool greenOpeningLine = false;
    // The match's focus level drawn as the star's picture; the grey star otherwise.
    bool showsFocus = false;
    // The match's time-line bar.
    bool showsEventsGraph = false;
    // The star stays on a finished match and the arrow never shows (the favourites list).
    bool keepsStar = false;
    // The half-time odds setting (KXConfigManager showHalfPankou). With it, a live-line row whose
    // match is in its first half (state "F") and has a live first-half line with a value shows the
    // first-half lines on both odds lines.
    bool showHalfPankou = false;
    // A screen 320 points wide: the odds lines have no blanks around their slashes.
    bool narrowScreen = false;
    // Goal records (PushNotificationManager goalFlashArray). One that the live list found itself
    // (not pushed), of this match and one of its teams, paints that team's name until its end time
    // passes `now`. Read only during make(); lists without the highlight leave it empty.
    std::span<const std::shared_ptr<LiveRaceGoalFlash>> goalFlashes;
    kit::Date now;

    // The lists that show matches in every phase: the phase of the match's raceStatus, and the
    // opening line green on a live row.
    static RaceRowOptions forStatus(const ResRace&);
};
