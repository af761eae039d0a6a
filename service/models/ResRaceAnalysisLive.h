/*
 * Holds one set of in-play figures for host, guest and league as plain floats, with a spread for
 * goals and one for corners. Reading fills them and the setters change them one by one, with no
 * figure worked out from another.
 */
#pragma once

#include "service/models/BaseResponse.h"

// The in-play expectations ("realtime"), held in single precision.
class ResRaceAnalysisLive : public ResponseModel<ResRaceAnalysisLive> {
public:
    float hostGoal() const { return m_hostGoal; }
    void setHostGoal(float hostGoal) { m_hostGoal = hostGoal; }
    float guestGoal() const { return m_guestGoal; }
    void setGuestGoal(float guestGoal) { m_guestGoal = guestGoal; }
    float hostCorner() const { return m_hostCorner; }
    void setHostCorner(float hostCorner) { m_hostCorner = hostCorner; }
    float guestCorner() const { return m_guestCorner; }
    void setGuestCorner(float guestCorner) { m_guestCorner = guestCorner; }
    float leagueGoal() const { return m_leagueGoal; }
    void setLeagueGoal(float leagueGoal) { m_leagueGoal = leagueGoal; }
    float leagueCorner() const { return m_leagueCorner; }
    void setLeagueCorner(float leagueCorner) { m_leagueCorner = leagueCorner; }
    // Applies to corners as a whole: no separate spread is kept for host, guest or league.
    float cornerOffset() const { return m_cornerOffset; }
    void setCornerOffset(float cornerOffset) { m_cornerOffset = cornerOffset; }
    float goalOffset() const { return m_goalOffset; }
    void setGoalOffset(float goalOffset) { m_goalOffset = goalOffset; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // All start at 0 with no mark for "absent", so a caller cannot tell a sent zero from a missing
    // figure.
    float m_hostGoal = 0;
    float m_guestGoal = 0;
    float m_hostCorner = 0;
    float m_guestCorner = 0;
    float m_leagueGoal = 0;
    float m_leagueCorner = 0;
    float m_cornerOffset = 0;
    float m_goalOffset = 0;
};
