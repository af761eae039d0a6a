/*
 * Reads and describes the three odds texts that this snapshot adds to the goal snapshot, after the
 * base class has dealt with its own fields.
 */
#include "service/models/ResWinLosePanKouData.h"

#include "service/models/ModelDescription.h"

void ResWinLosePanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    ResGoalPanKouData::readDictionary(dictionary);
    readText(dictionary, "host_sp", m_hostSp);
    readText(dictionary, "guest_sp", m_guestSp);
    readText(dictionary, "tie_sp", m_tieSp);
}

void ResWinLosePanKouData::describe(ModelDescription& description) const
{
    ResGoalPanKouData::describe(description);
    // The described names differ from the JSON keys: the text read from "host_sp" is listed as
    // "hostSp".
    description.add("hostSp", m_hostSp);
    description.add("guestSp", m_guestSp);
    description.add("tieSp", m_tieSp);
}
