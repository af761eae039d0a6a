/*
 * Reads the page's fields first and then the "countries" list, and describes the two in the same
 * order.
 */
#include "service/models/ResCountryData.h"

#include "service/models/ModelDescription.h"

void ResCountryData::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "countries", m_countries);
}

void ResCountryData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("countries", m_countries);
}
