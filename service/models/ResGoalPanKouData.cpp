/*
 * Extends a market snapshot with the score: reading and describing each run the base class first
 * and then handle the host's and the guest's goals.
 */
#include "service/models/ResGoalPanKouData.h"

#include "service/models/ModelDescription.h"

void ResGoalPanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    ResPanKouDataBase::readDictionary(dictionary);
    readInteger(dictionary, "host_goal", m_hostGoal);
    readInteger(dictionary, "guest_goal", m_guestGoal);
}

void ResGoalPanKouData::describe(ModelDescription& description) const
{
    ResPanKouDataBase::describe(description);
    description.add("hostGoal", m_hostGoal);
    description.add("guestGoal", m_guestGoal);
}
