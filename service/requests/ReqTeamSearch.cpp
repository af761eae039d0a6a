/*
 * Adds the search words to the paging parameters as "name".
 */
#include "service/requests/ReqTeamSearch.h"

ParamDictionary ReqTeamSearch::parameters() const
{
    auto parameters = ReqPageData::parameters();
    parameters.setObject(m_keyword, "name");
    return parameters;
}
