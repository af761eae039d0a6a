/*
 * Sends the UUID and keeps the server's own error text.
 */
#include "service/requests/ReqYoukeLogin.h"

#include "service/RequestionErrors.h"

ParamDictionary ReqYoukeLogin::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_uuid, "uuid");
    return parameters;
}

kit::Error ReqYoukeLogin::errorFilter(const kit::Error& error) const
{
    // Assigned on each pass, so an error of another domain clears the text of an earlier failure.
    m_serverErrorText = error.domain == RequestionErrorDomain ? error.message : std::nullopt;
    return SessionRequestion<BaseGetRequestion>::errorFilter(error);
}
