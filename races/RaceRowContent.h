#pragma once

#include "kit/ui/Color.h"
#include "races/RaceRowOptions.h"

#include <memory>
#include <string>

class ResEventsGraph;
class ResPanKou;
class ResRace;

// Everything a match row shows of one match: its texts, their colours, the names' backgrounds and
// the row's flags, worked out by make() from the match and the list's options, and applied by the
// row in one call (RaceTableViewCell::setContent). Every list fills its rows this way, so a row
// shows a match the same way in each, and the rules are tested here, away from any screen.
//
// make() is a function of its inputs, the strings table and the device's time zone (the start
// time); any thread.
struct RaceRowContent {
    // The background of the name of a team whose goal the live list found less than 60 s ago.
    static constexpr const char* HighlightColor = "FBDB6B";

    static RaceRowContent make(const ResRace&, const RaceRowOptions&);

    // An odds line: "<key's text>：<handicap> / <over-under> / <corner>", without the blanks around
    // the slashes on a narrow screen; "-" for each value without a record.
    static std::string oddsLine(const char* key, const ResPanKou*, bool narrowScreen);
    // Whether the record holds a value in at least one of its three lines (a line without one
    // holds the localized "empty" text).
    static bool hasAnyLine(const ResPanKou*);

    // Flags: the rounded last row, the live line instead of the start time, the arrow instead of
    // the star, the focus level (the star's picture), the star's selected state, the time-line
    // bar (none hides it).
    bool isLastRow = false;
    bool isLiveRace = false;
    bool isFinished = false;
    long focusRate = 0;
    bool isFaved = false;
    std::shared_ptr<ResEventsGraph> eventsGraph;

    std::string status;
    kit::Color statusColor;
    std::string hostName;
    std::string guestName;
    kit::Color hostNameBackground = kit::Color::clearColor();
    kit::Color guestNameBackground = kit::Color::clearColor();
    // Plain integers; empty in a row of a match not begun.
    std::string hostScore;
    std::string guestScore;
    std::string hostCorner;
    std::string guestCorner;
    // Plain integers, empty for none (the badge then takes no room).
    std::string hostYellowCard;
    std::string guestYellowCard;
    std::string hostRedCard;
    std::string guestRedCard;
    // "yyyy/MM/dd HH:mm"; empty without a kick-off.
    std::string startTime;
    kit::Color startTimeColor;
    std::string startPanKou;
    kit::Color startPanKouColor;
    // Empty unless the row shows the live line.
    std::string livePanKou;
    kit::Color livePanKouColor;
};
