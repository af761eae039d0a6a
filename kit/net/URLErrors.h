#pragma once

#include "kit/base/Error.h"

namespace kit {

// A URL-loading error with the platform's own localized message for its code.
Error urlError(URLError code);
// A redirect the client does not follow because it leads to another origin: -1011 (an answer the
// client does not accept), with a message that says so.
Error otherOriginRedirectError();
bool isOtherOriginRedirectError(const Error&);

// The domain of errors the HTTP client gives an answer it cannot accept: a status outside the
// accepted range (-1011), an unaccepted content type (-1016) or a body that cannot be read (-1017).
inline constexpr const char* HttpResponseErrorDomain = "HttpResponseErrorDomain";

}
