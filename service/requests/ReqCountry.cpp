/*
 * Adds the chosen continent's id to the paging parameters.
 */
#include "service/requests/ReqCountry.h"

ParamDictionary ReqCountry::parameters() const
{
    auto parameters = ReqPageData::parameters();
    parameters.setObject(m_continent, "continent_id");
    return parameters;
}
