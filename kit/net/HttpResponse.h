#pragma once

#include "kit/net/HttpHeaders.h"

#include <cstdint>
#include <string>

namespace kit {

// The head of an HTTP answer. The body travels beside it.
struct HttpResponse {
    std::string url; // the URL that answered, after redirects
    int statusCode = 0;
    HttpHeaders headers;

    // The media type of "Content-Type" in lower case without parameters ("application/json"), or empty.
    std::string mimeType() const;
    // The "charset" parameter of "Content-Type" in lower case, or empty.
    std::string textEncodingName() const;
    // "Content-Length" as announced, or -1 when the server did not say.
    int64_t expectedContentLength() const;
};

}
