/*
 * Reads a page of matches: the page's own fields through ResPageData first, then the matches sent
 * under "races".
 */
#include "service/models/ResRacesData.h"

#include "service/models/ModelDescription.h"

void ResRacesData::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "races", m_races);
}

void ResRacesData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("races", m_races);
}
