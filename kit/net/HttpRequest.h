#pragma once

#include "kit/base/Bytes.h"
#include "kit/net/HttpHeaders.h"

#include <cstdint>
#include <string>

namespace kit {

// One HTTP request as it goes on the wire: method, absolute URL, header fields and body.
struct HttpRequest {
    static constexpr double DefaultTimeoutInterval = 60.0;
    // The most bytes of body (after content decoding) an answer may have: a few MB for API answers,
    // more for picture downloads. A longer answer fails with URL error -1103.
    static constexpr int64_t DefaultMaximumBodyLength = 8 * 1024 * 1024;
    static constexpr int64_t ImageMaximumBodyLength = 32 * 1024 * 1024;

    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    Bytes body;
    // Seconds the connection may stay silent (while connecting or receiving) before the call fails
    // with a time-out.
    double timeoutInterval = DefaultTimeoutInterval;
    int64_t maximumBodyLength = DefaultMaximumBodyLength;
    // Whether a redirect may lead the call to another origin. Only for a call that carries nothing
    // of the caller's (a public picture: no token, no parameters, no fields of its own), and then
    // only as a GET or HEAD without a body, only to https (plain http only from this machine's
    // loopback to its loopback), and with none of the call's header fields but the generic ones
    // ("Accept", "Accept-Language", "User-Agent"). Every other call stays within its origin.
    bool followsRedirectsToOtherOrigins = false;
};

}
