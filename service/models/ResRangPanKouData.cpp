/*
 * Adds the handicap line and the odds of its two sides to what ResGoalPanKouData reads and
 * describes. The line is kept as text, while the odds are read as single-precision numbers.
 */
#include "service/models/ResRangPanKouData.h"

#include "service/models/ModelDescription.h"

void ResRangPanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    ResGoalPanKouData::readDictionary(dictionary);
    readText(dictionary, "handicap", m_hostRangfen);
    readSingle(dictionary, "host_sp", m_hostRangfenSp);
    readSingle(dictionary, "guest_sp", m_guestRangfenSp);
}

void ResRangPanKouData::describe(ModelDescription& description) const
{
    ResGoalPanKouData::describe(description);
    description.add("hostRangfen", m_hostRangfen);
    description.add("hostRangfenSp", m_hostRangfenSp);
    description.add("guestRangfenSp", m_guestRangfenSp);
}
