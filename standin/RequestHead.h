#pragma once

#include <string>
#include <string_view>

namespace standin {

// A request head as it arrived, read before cpp-httplib parses it, for what HTTP/1.1 asks a server
// to refuse (RFC 9110, RFC 9112) and the library lets through or answers wrongly:
// - a method this server does not know (methods are case-sensitive): 501;
// - a head whose framing cannot be trusted: a request line not of three parts, a field line
//   without a colon, with white space before it or folded onto the line before, both
//   "Content-Length" and "Transfer-Encoding", a transfer coding list that does not end in
//   "chunked", "Transfer-Encoding" in an HTTP/1.0 request: 400; a transfer coding before "chunked",
//   which the library cannot undo: 501;
// - an HTTP/1.1 request without "Host", any request with more than one, or with one that is no
//   host (and port): 400.
// Every one of them is answered and the connection closed: what follows the head cannot be told
// apart from a next request. It also reads the "Connection" options, which the library compares
// case-sensitively.
class RequestHead {
public:
    // `bytes` begins with the head; what follows its empty line is not looked at.
    explicit RequestHead(std::string_view bytes);

    // The status the request is refused with, or 0 when it may be served.
    int refusal() const { return m_refusal; }
    // Why it is refused, for the answer's message.
    const std::string& problem() const { return m_problem; }
    const std::string& method() const { return m_method; }
    // Whether the connection ends after this request: a "close" option, or HTTP/1.0 without
    // "keep-alive".
    bool closesConnection() const { return m_closes; }

private:
    void refuse(int status, std::string problem);

    int m_refusal = 0;
    std::string m_problem;
    std::string m_method;
    bool m_closes = false;
};

} // namespace standin
