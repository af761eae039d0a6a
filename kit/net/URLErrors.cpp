/*
 * Builds the errors of URL loading, each a code paired with text looked up by key at the moment of
 * the call. Plain codes go through a switch; the redirect to another origin borrows
 * BadServerResponse with its own text, and the test for it builds that error again and compares.
 */
#include "kit/net/URLErrors.h"

#include "kit/base/Localization.h"

namespace kit {

Error urlError(URLError code)
{
    // Codes without a case below keep this key, so the text is general while the error still
    // carries the exact code.
    const char* key = "url_error_unknown";
    switch (code) {
    case URLError::Cancelled:
        key = "url_error_cancelled";
        break;
    case URLError::BadURL:
        key = "url_error_bad_url";
        break;
    case URLError::UnsupportedURL:
        key = "url_error_unsupported_url";
        break;
    case URLError::TimedOut:
        key = "url_error_timed_out";
        break;
    // A failed DNS lookup reads the same to the user as an unknown host; the two stay apart by
    // their code.
    case URLError::CannotFindHost:
    case URLError::DNSLookupFailed:
        key = "url_error_cannot_find_host";
        break;
    case URLError::CannotConnectToHost:
        key = "url_error_cannot_connect_to_host";
        break;
    case URLError::NetworkConnectionLost:
        key = "url_error_connection_lost";
        break;
    case URLError::NotConnectedToInternet:
        key = "url_error_not_connected";
        break;
    case URLError::HTTPTooManyRedirects:
        key = "url_error_too_many_redirects";
        break;
    case URLError::BadServerResponse:
        key = "url_error_bad_server_response";
        break;
    case URLError::CannotDecodeContentData:
        key = "url_error_cannot_decode_content";
        break;
    case URLError::DataLengthExceedsMaximum:
        key = "url_error_data_length_exceeds_maximum";
        break;
    case URLError::SecureConnectionFailed:
        key = "url_error_secure_connection_failed";
        break;
    case URLError::ServerCertificateUntrusted:
        key = "url_error_certificate_untrusted";
        break;
    case URLError::SecureConnectionRequired:
        key = "url_error_secure_connection_required";
        break;
    default:
        break;
    }
    return Error::url(code, localizedString(key));
}

Error otherOriginRedirectError()
{
    return Error::url(URLError::BadServerResponse, localizedString("url_error_redirect_to_other_origin"));
}

bool isOtherOriginRedirectError(const Error& error)
{
    // Compares with a whole new error, not just the code, because urlError can return the same
    // code for other bad answers.
    return error == otherOriginRedirectError();
}

}
