/*
 * Reads an over/under snapshot: ResGoalPanKouData's fields first, then the line as text and the
 * two odds as single-precision numbers. The description follows the same order.
 */
#include "service/models/ResDaXiaoPanKouData.h"

#include "service/models/ModelDescription.h"

void ResDaXiaoPanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    ResGoalPanKouData::readDictionary(dictionary);
    readText(dictionary, "handicap", m_daxiaoBet);
    readSingle(dictionary, "low_sp", m_daxiaoLowSp);
    readSingle(dictionary, "up_sp", m_daxiaoUpSp);
}

void ResDaXiaoPanKouData::describe(ModelDescription& description) const
{
    ResGoalPanKouData::describe(description);
    description.add("daxiaoBet", m_daxiaoBet);
    description.add("daxiaoLowSp", m_daxiaoLowSp);
    description.add("daxiaoUpSp", m_daxiaoUpSp);
}
