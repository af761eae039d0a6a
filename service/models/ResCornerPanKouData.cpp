/*
 * Reads a corner snapshot on top of ResPanKouDataBase's fields and describes it in the same
 * base-first order. The keys "up_sp", "low_sp" and "handicap" carry no mention of corners;
 * ResDaXiaoPanKouData reads the same three into its own members.
 */
#include "service/models/ResCornerPanKouData.h"

#include "service/models/ModelDescription.h"

void ResCornerPanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    ResPanKouDataBase::readDictionary(dictionary);
    readInteger(dictionary, "host_corner", m_hostCorner);
    readInteger(dictionary, "guest_corner", m_guestCorner);
    readSingle(dictionary, "up_sp", m_cornerUpSp);
    readSingle(dictionary, "low_sp", m_cornerLowSp);
    readText(dictionary, "handicap", m_cornerbet);
}

void ResCornerPanKouData::describe(ModelDescription& description) const
{
    ResPanKouDataBase::describe(description);
    description.add("hostCorner", m_hostCorner);
    description.add("guestCorner", m_guestCorner);
    description.add("cornerUpSp", m_cornerUpSp);
    description.add("cornerLowSp", m_cornerLowSp);
    description.add("cornerbet", m_cornerbet);
}
