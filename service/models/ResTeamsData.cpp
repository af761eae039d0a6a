/*
 * Reads the page fields first, then the JSON list under "teams", and describes the result in the
 * same order.
 */
#include "service/models/ResTeamsData.h"

#include "service/models/ModelDescription.h"

void ResTeamsData::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "teams", m_teams);
}

void ResTeamsData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("teams", m_teams);
}
