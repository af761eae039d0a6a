/*
 * Builds errors and recognises three of the service's own by domain and code together, so a 401
 * from another domain does not count as an expired session.
 */
#include "service/RequestionErrors.h"

kit::Error errorWithDomain(std::string domain, long code, std::optional<std::string> message)
{
    return kit::Error { std::move(domain), code, std::move(message) };
}

bool sessionExpired(const kit::Error& error)
{
    return error.is(RequestionErrorDomain, static_cast<long>(RequestionError::SessionExpired));
}

bool needUpdateApp(const kit::Error& error)
{
    return error.is(RequestionErrorDomain, static_cast<long>(RequestionError::NeedUpdateApp));
}

bool serverUnderMantance(const kit::Error& error)
{
    return error.is(RequestionErrorDomain, static_cast<long>(RequestionError::ServerUnderMantance));
}
