#pragma once

#include "kit/base/Bytes.h"
#include "kit/net/HttpHeaders.h"

#include <string>

namespace kit {

// One HTTP request as it goes on the wire: method, absolute URL, header fields and body.
struct HttpRequest {
    static constexpr double DefaultTimeoutInterval = 60.0;

    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    Bytes body;
    // Seconds the connection may stay silent (while connecting or receiving) before the call fails
    // with a time-out.
    double timeoutInterval = DefaultTimeoutInterval;
};

}
