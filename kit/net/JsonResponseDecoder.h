#pragma once

#include "kit/base/Json.h"
#include "kit/base/JsonDocument.h"
#include "kit/net/HttpResponseDecoder.h"

#include <memory>

namespace kit {

// What JSON decoding found: the value read (none when nothing could be read) and the client's
// error, if any. Both may be set: the body of an answer with an unaccepted status is still read.
struct JsonDecoding {
    std::shared_ptr<Json> object;
    std::optional<Error> error;
};

// The same for a read-only document, its nulls left out (JsonDocument::parse).
struct JsonDocumentDecoding {
    std::optional<JsonDocument> document;
    std::optional<Error> error;
};

// The client's JSON decoder: statuses 200 to 299 and the content types "application/json",
// "text/json" and "text/javascript". Its object (std::any) holds a kit::Json.
class JsonResponseDecoder : public HttpResponseDecoder {
public:
    JsonResponseDecoder();

    // An unaccepted content type: no object, the content-type error. An unaccepted status: the body
    // is still read, the status error stays. An empty body, a single space or text that is not JSON:
    // no object (for text that is not JSON, an error of its own unless one was set already).
    JsonDecoding decodeJson(const HttpResponse& response, const Bytes& data) const;
    // The same checks, the body read into a read-only document for models (with the rows `known`
    // knows left unread, see JsonDocument::parse).
    JsonDocumentDecoding decodeJsonDocument(const HttpResponse& response, const Bytes& data, const JsonDocument::KnownTexts* known = nullptr) const;

    Result<std::any> responseObjectForResponse(const HttpResponse& response, const Bytes& data) override;
    // Answers up to 64 KB are read where they arrive (on the main thread): their reading takes tens
    // of microseconds, far under a frame and under the two thread hand-overs of the decoding
    // queue. Larger ones (the live feed) keep the queue, so the main thread never stalls on them.
    static constexpr size_t InlineDecodingLimit = 64 * 1024;
    size_t inlineDecodingLimit() const override { return InlineDecodingLimit; }
};

}
