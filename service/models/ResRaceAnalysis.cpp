/*
 * Fills the pre-match figures from a JSON object and writes them out for a description, the base
 * response first in both directions.
 */
#include "service/models/ResRaceAnalysis.h"

#include "service/models/ModelDescription.h"

void ResRaceAnalysis::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readSingle(dictionary, "half_goal", m_halfGoal);
    readSingle(dictionary, "end_goal", m_endGoal);
    readSingle(dictionary, "half_corner", m_halfCorner);
    readSingle(dictionary, "end_corner", m_endCorner);
    readSingle(dictionary, "half_goal_bodong", m_halfGoalOffset);
    readSingle(dictionary, "end_goal_bodong", m_endGoalOffset);
    // Both corner spreads are read from the same key, so a 1.5 there gives 1.5 for the half and
    // for the end.
    readSingle(dictionary, "end_corner_bodong", m_halfCornerOffset);
    readSingle(dictionary, "end_corner_bodong", m_endCornerOffset);
}

void ResRaceAnalysis::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("halfGoal", m_halfGoal);
    description.add("endGoal", m_endGoal);
    description.add("halfCorner", m_halfCorner);
    description.add("endCorner", m_endCorner);
    // The description uses the field names, not the keys: "half_goal_bodong" shows as
    // "halfGoalOffset".
    description.add("halfGoalOffset", m_halfGoalOffset);
    description.add("endGoalOffset", m_endGoalOffset);
    description.add("halfCornerOffset", m_halfCornerOffset);
    description.add("endCornerOffset", m_endCornerOffset);
}
