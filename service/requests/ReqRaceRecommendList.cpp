/*
 * Adds the match's id to the paging parameters of ReqPageData.
 */
#include "service/requests/ReqRaceRecommendList.h"

ParamDictionary ReqRaceRecommendList::parameters() const
{
    auto parameters = ReqPageData::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}
