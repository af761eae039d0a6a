#include "service/requests/ReqRaceBuyAnalysis.h"

ParamDictionary ReqRaceBuyAnalysis::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    return parameters;
}
