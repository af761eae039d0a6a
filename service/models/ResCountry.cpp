/*
 * Reads "continent_id" after the fields of ResBaseInfo, straight into a member of its own and not
 * through the base's text builder.
 */
#include "service/models/ResCountry.h"

#include "service/models/ModelDescription.h"

void ResCountry::readDictionary(const kit::JsonValue& dictionary)
{
    ResBaseInfo::readDictionary(dictionary);
    readText(dictionary, "continent_id", m_continentId);
}

void ResCountry::describe(ModelDescription& description) const
{
    ResBaseInfo::describe(description);
    description.add("continentId", m_continentId);
}
