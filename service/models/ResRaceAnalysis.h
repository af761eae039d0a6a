/*
 * Holds one set of pre-match figures as plain floats, which readDictionary() fills and the setters
 * can change one by one. No figure depends on another, so the setters may be called in any order.
 */
#pragma once

#include "service/models/BaseResponse.h"

// The pre-match expectations ("before"), each with its spread, held in single precision: a 2.35 is
// 2.3499999 and shows as 2.3 with one decimal.
class ResRaceAnalysis : public ResponseModel<ResRaceAnalysis> {
public:
    float halfGoal() const { return m_halfGoal; }
    void setHalfGoal(float halfGoal) { m_halfGoal = halfGoal; }
    float endGoal() const { return m_endGoal; }
    void setEndGoal(float endGoal) { m_endGoal = endGoal; }
    float halfCorner() const { return m_halfCorner; }
    void setHalfCorner(float halfCorner) { m_halfCorner = halfCorner; }
    float endCorner() const { return m_endCorner; }
    void setEndCorner(float endCorner) { m_endCorner = endCorner; }
    float halfGoalOffset() const { return m_halfGoalOffset; }
    void setHalfGoalOffset(float halfGoalOffset) { m_halfGoalOffset = halfGoalOffset; }
    float endGoalOffset() const { return m_endGoalOffset; }
    void setEndGoalOffset(float endGoalOffset) { m_endGoalOffset = endGoalOffset; }
    // The service sends one corner spread, "end_corner_bodong", for both periods.
    float halfCornerOffset() const { return m_halfCornerOffset; }
    // Changes the half's spread only; endCornerOffset() keeps its value although a reading fills
    // both from one key.
    void setHalfCornerOffset(float halfCornerOffset) { m_halfCornerOffset = halfCornerOffset; }
    float endCornerOffset() const { return m_endCornerOffset; }
    void setEndCornerOffset(float endCornerOffset) { m_endCornerOffset = endCornerOffset; }

protected:
    // Protected, so a model is filled through the initWithDictionary() that ResponseModel
    // provides.
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // The figures start at 0 and have no mark for "absent", so a 0 can mean a sent zero or no
    // value at all.
    float m_halfGoal = 0;
    float m_endGoal = 0;
    float m_halfCorner = 0;
    float m_endCorner = 0;
    float m_halfGoalOffset = 0;
    float m_endGoalOffset = 0;
    float m_halfCornerOffset = 0;
    float m_endCornerOffset = 0;
};
