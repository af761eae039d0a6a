/*
 * Adds the id of the match to mark to the base parameters.
 */
#include "service/requests/ReqFavRace.h"

ParamDictionary ReqFavRace::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}
