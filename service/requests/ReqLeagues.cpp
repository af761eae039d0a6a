/*
 * Adds one filter to the paging parameters, chosen by a fixed order of tests: with both a country
 * and a continent set, only country_id goes out.
 */
#include "service/requests/ReqLeagues.h"

ParamDictionary ReqLeagues::parameters() const
{
    auto parameters = ReqPageData::parameters();
    if (m_important)
        parameters.setObject(1, "important");
    else if (m_country)
        parameters.setObject(m_country, "country_id");
    else if (m_continent)
        parameters.setObject(m_continent, "continent_id");
    else
        parameters.setObject(m_searchKeyword, "search");
    return parameters;
}
