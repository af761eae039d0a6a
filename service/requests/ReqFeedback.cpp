/*
 * Adds the feedback text to the parameters of a POST call.
 */
#include "service/requests/ReqFeedback.h"

ParamDictionary ReqFeedback::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_content, "content");
    return parameters;
}
