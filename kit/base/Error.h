/*
 * Carries failures as plain values, told apart by a domain text and an integer code. URL-loading
 * errors are built by url() and recognised by isURL(), which use the same domain and the same cast
 * of the enum, so the two agree. A code means something only within its domain: -999 under
 * "kit.crypto" is not a cancellation.
 */
#pragma once

#include <optional>
#include <string>

namespace kit {

// The domain of errors raised while loading a URL; codes follow the usual URL-loading numbering.
inline constexpr const char* URLErrorDomain = "URLErrorDomain";

enum class URLError : long {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    DNSLookupFailed = -1006,
    HTTPTooManyRedirects = -1007,
    ResourceUnavailable = -1008,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
    CannotDecodeContentData = -1016,
    CannotParseResponse = -1017,
    DataLengthExceedsMaximum = -1103,
    SecureConnectionRequired = -1022,
    CannotWriteToFile = -3003,
};

// An error: a domain, an integer code and an optional user-facing message.
struct Error {
    std::string domain;
    long code = 0;
    std::optional<std::string> message;

    static Error url(URLError code, std::optional<std::string> message = std::nullopt)
    {
        return Error { URLErrorDomain, static_cast<long>(code), std::move(message) };
    }
    // Leaves the message out, whereas operator== compares it too, so use this to ask what kind of
    // error it is.
    bool is(const std::string& d, long c) const { return domain == d && code == c; }
    bool isURL(URLError c) const { return is(URLErrorDomain, static_cast<long>(c)); }
    bool isCancelled() const { return isURL(URLError::Cancelled); }

    friend bool operator==(const Error&, const Error&) = default;
};

std::string toString(const Error&);

}
