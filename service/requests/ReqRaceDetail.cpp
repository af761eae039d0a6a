/*
 * Adds the match's id to the base parameters, without paging.
 */
#include "service/requests/ReqRaceDetail.h"

ParamDictionary ReqRaceDetail::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}
