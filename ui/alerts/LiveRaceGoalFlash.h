#pragma once

#include "kit/base/Date.h"

#include <cstdint>
#include <string>

// The record of one goal, made by the live list's update (a polled goal) or by the push manager
// (a pushed goal). Two records name the same goal when their match id, scoring team id and goal
// count are equal; the other fields play no part in that. A plain value object, made and read on
// the main thread.
class LiveRaceGoalFlash {
public:
    // How long after the record was made the live list highlights the scoring team's name.
    static constexpr double HighlightSeconds = 60.0;

    // The record starts with addTime() = now on the run loop's clock.
    LiveRaceGoalFlash() = default;

    // Id of the scoring team, the same text as the team's id in the match records.
    const std::string& teamId() const { return m_teamId; }
    void setTeamId(std::string teamId) { m_teamId = std::move(teamId); }
    // Id of the match.
    const std::string& raceId() const { return m_raceId; }
    void setRaceId(std::string raceId) { m_raceId = std::move(raceId); }
    // The notice text, shown as it is.
    const std::string& infoString() const { return m_infoString; }
    void setInfoString(std::string infoString) { m_infoString = std::move(infoString); }
    // The scoring team's goal count after this goal.
    uint64_t goal() const { return m_goal; }
    void setGoal(uint64_t goal) { m_goal = goal; }
    // Whether the goal counts as one of a favourite match (a pushed goal always does).
    bool isFaved() const { return m_isFaved; }
    void setIsFaved(bool isFaved) { m_isFaved = isFaved; }
    // True when the goal came by push, false when the live list's update found it.
    bool isPushGoal() const { return m_isPushGoal; }
    void setIsPushGoal(bool isPushGoal) { m_isPushGoal = isPushGoal; }
    // When the record was made.
    kit::Date addTime() const { return m_addTime; }
    void setAddTime(kit::Date addTime) { m_addTime = addTime; }
    // addTime() + 60 s: the end of the scoring team's highlight.
    kit::Date endTime() const { return m_addTime.addingSeconds(HighlightSeconds); }

    // Same match, same team, same goal count.
    bool isSameGoal(const LiveRaceGoalFlash& other) const
    {
        return m_raceId == other.m_raceId && m_teamId == other.m_teamId && m_goal == other.m_goal;
    }

private:
    std::string m_teamId;
    std::string m_raceId;
    std::string m_infoString;
    uint64_t m_goal = 0;
    bool m_isFaved = false;
    bool m_isPushGoal = false;
    kit::Date m_addTime = kit::Date::now();
};
