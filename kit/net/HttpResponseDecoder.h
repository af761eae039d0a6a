#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"
#include "kit/net/HttpResponse.h"

#include <any>
#include <optional>
#include <set>
#include <string>

namespace kit {

// Turns the answer of a call into the object its success handler gets, or into an error. The HTTP
// client runs it where the answer arrives (the main thread, for the libcurl transport) when the
// answer is no longer than the decoder's inlineDecodingLimit(), which spares two thread
// hand-overs, and on its concurrent decoding queue otherwise; so several answers may be decoded at
// once: a decoder changes no shared state there, and sends whatever must change on the main
// thread with RunLoop::main().post(); that work runs before the call's handlers.
//
// The base decoder accepts statuses 200 to 299 and any content type; its object is the body (Bytes).
class HttpResponseDecoder {
public:
    virtual ~HttpResponseDecoder() = default;

    virtual Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data);
    // The longest body (bytes) decoded where it arrives; 0 (the base decoder's): every answer goes
    // to the decoding queue. A decoder sets it for answers it reads in far less time than a frame
    // and than the hand-overs to and from the queue take.
    virtual size_t inlineDecodingLimit() const { return 0; }

    // The error for an answer whose status or content type is not accepted, or none. A status
    // outside the accepted ones is the error (-1011) whatever the content type; an accepted status
    // with a content type not accepted is -1016.
    std::optional<Error> validateResponse(const HttpResponse& response) const;
    // Whether the answer's content type is one this decoder reads.
    bool acceptsContentType(const HttpResponse& response) const;

    void setAcceptableStatusCodes(int first, int last);
    // Media types in lower case ("application/json"); none accepts every type.
    void setAcceptableContentTypes(std::optional<std::set<std::string>> types) { m_acceptableContentTypes = std::move(types); }
    const std::optional<std::set<std::string>>& acceptableContentTypes() const { return m_acceptableContentTypes; }

private:
    int m_firstAcceptableStatus = 200;
    int m_lastAcceptableStatus = 299;
    std::optional<std::set<std::string>> m_acceptableContentTypes;
};

}
