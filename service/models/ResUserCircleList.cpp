/*
 * Reads the page fields first, then the JSON list under "users", and describes the result in the
 * same order.
 */
#include "service/models/ResUserCircleList.h"

#include "service/models/ModelDescription.h"

void ResUserCircleList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "users", m_users);
}

void ResUserCircleList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("users", m_users);
}
