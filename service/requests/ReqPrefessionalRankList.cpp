/*
 * Adds the period to the paging parameters as the key itself, for ReqLoserRankList too.
 */
#include "service/requests/ReqPrefessionalRankList.h"

ParamDictionary ReqPrefessionalRankList::parameters() const
{
    auto parameters = ReqPageData::parameters();
    // Index 2 gives quarter and 1 month; 0, the default, gives week.
    const char* period = m_index == 2 ? "quarter" : m_index == 1 ? "month"
                                                                 : "week";
    parameters.setObject(1, period);
    return parameters;
}
