/*
 * Reads the page fields and then the array under "leagues", and describes the two parts in that
 * order.
 */
#include "service/models/ResLeaguesData.h"

#include "service/models/ModelDescription.h"

void ResLeaguesData::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "leagues", m_leagues);
}

void ResLeaguesData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("leagues", m_leagues);
}
