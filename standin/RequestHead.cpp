/*
 * Reads the raw bytes of a request's head and settles whether it may be served, which method it
 * has and whether its connection closes. The constructor works in two stages: a loop takes the
 * lines one by one, stops at the first malformed one and gathers hosts, codings and connection
 * options; checks of what was gathered follow. The helpers before it test and cut text by the
 * grammar of tokens, lists and hosts. At most one refusal is kept, so the order of the checks
 * decides the answer.
 */
#include "standin/RequestHead.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace standin {

namespace {

// The methods of RFC 9110 and RFC 5789; the stand-in serves GET, HEAD and POST of them.
constexpr std::array<std::string_view, 9> KnownMethods = { "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH" };

// The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 can be.
bool isTokenChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Empty text is no token, so a field line beginning with its colon is refused too.
bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The elements of a comma-separated field value, trimmed and in lower case; empty ones skipped.
void addElements(std::string_view value, std::vector<std::string>& out)
{
    // "gzip, ,Chunked" adds "gzip" and "chunked"; without a comma the rest is the last element and
    // the loop ends.
    while (!value.empty()) {
        auto comma = value.find(',');
        auto element = trimmed(value.substr(0, comma));
        if (!element.empty())
            out.push_back(lowerCase(element));
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
    }
}

// uri-host [ ":" port ] (RFC 9110 7.2, RFC 3986 3.2.2): an IP literal in brackets, or a name or
// IPv4 address of unreserved characters, sub-delimiters and %-escapes; an "http" host is never empty.
bool isHost(std::string_view value)
{
    std::string_view port;
    if (value.starts_with('[')) {
        // "[::1]:80" gives close 4, the literal "::1" and the port part ":80"; close 1 means empty
        // brackets.
        auto close = value.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        auto literal = value.substr(1, close - 1);
        if (!std::all_of(literal.begin(), literal.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
        port = value.substr(close + 1);
    } else {
        // The first colon ends the name, so "::1" without brackets has an empty name and is
        // refused.
        auto colon = value.find(':');
        auto name = value.substr(0, colon);
        if (name.empty())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            if (c == '%') {
                // Both digits must lie inside the name: "%41" passes, "%4" does not.
                if (i + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[i + 1])) || !std::isxdigit(static_cast<unsigned char>(name[i + 2])))
                    return false;
                i += 2;
            } else if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("-._~!$&'()*+,;=").find(c) == std::string_view::npos) {
                return false;
            }
        }
        // The colon stays in the port part, so the check below serves both forms and refuses
        // "[::1]80".
        port = colon == std::string_view::npos ? std::string_view() : value.substr(colon);
    }
    if (port.empty())
        return true;
    if (port.front() != ':')
        return false;
    port.remove_prefix(1);
    // No digits at all pass, so "name:" is a valid host with an empty port.
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

RequestHead::RequestHead(std::string_view bytes)
{
    std::string version;
    int hosts = 0;
    bool hostsValid = true;
    bool hasLength = false;
    bool hasCoding = false;
    std::vector<std::string> codings;
    std::vector<std::string> options;
    bool first = true;
    std::size_t start = 0;
    while (start < bytes.size() && !m_refusal) {
        auto newline = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        start = newline == std::string_view::npos ? bytes.size() : newline + 1;
        // Lines may end in CRLF or in a bare LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            // method SP request-target SP HTTP-version
            first = false;
            auto space = line.find(' ');
            auto second = space == std::string_view::npos ? space : line.find(' ', space + 1);
            // Exactly two single spaces are needed: "GET  / HTTP/1.1" has second == space + 1 and
            // is refused. A leading space leaves an empty method, which is no token.
            if (second == std::string_view::npos || second == space + 1 || line.find(' ', second + 1) != std::string_view::npos || !isToken(line.substr(0, space))) {
                refuse(400, "请求行格式不正确");
                break;
            }
            m_method = std::string(line.substr(0, space));
            version = std::string(line.substr(second + 1));
            continue;
        }
        // Tested after the request line, so an empty first line is refused rather than taken for
        // the end of the head.
        if (line.empty())
            break;
        auto colon = line.find(':');
        // A folded line (one beginning with white space) or white space before the colon makes
        // the name no token.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
            refuse(400, "请求头字段格式不正确");
            break;
        }
        std::string name = lowerCase(line.substr(0, colon));
        std::string_view value = trimmed(line.substr(colon + 1));
        if (name == "host") {
            ++hosts;
            // One bad value keeps this false whatever later lines hold.
            hostsValid = hostsValid && isHost(value);
        } else if (name == "content-length") {
            hasLength = true;
        } else if (name == "transfer-encoding") {
            hasCoding = true;
            // Repeated lines add to one list in order, so "last coding" below means the last of
            // them all.
            addElements(value, codings);
        } else if (name == "connection") {
            addElements(value, options);
        }
    }
    // The gathered values are incomplete after a malformed line, so nothing more is judged and
    // m_closes stays false.
    if (m_refusal)
        return;
    bool http10 = version == "HTTP/1.0";
    auto hasOption = [&](std::string_view option) { return std::find(options.begin(), options.end(), option) != options.end(); };
    // "close" wins when both options are given.
    m_closes = hasOption("close") || (http10 && !hasOption("keep-alive"));
    // "chunked, gzip" and "chunked, chunked" get 400, "gzip, chunked" 501. The empty test must
    // come before back(), which needs an element.
    if (hasCoding) {
        // The length of a body in chunks cannot be trusted when a length is given too, nor when
        // chunks are not the last coding (RFC 9112 6.1, 6.3).
        if (http10)
            refuse(400, "HTTP/1.0请求不能带Transfer-Encoding");
        else if (hasLength)
            refuse(400, "请求不能同时带Content-Length与Transfer-Encoding");
        else if (!std::all_of(codings.begin(), codings.end(), [](const std::string& coding) { return isToken(coding); }))
            refuse(400, "Transfer-Encoding格式不正确");
        else if (codings.empty() || codings.back() != "chunked" || std::count(codings.begin(), codings.end(), "chunked") > 1)
            refuse(400, "Transfer-Encoding须以chunked结尾且只含一次chunked");
        else if (codings.size() > 1)
            refuse(501, "不支持的传输编码：" + codings.front());
    }
    // Only HTTP/1.0 may leave the host out; the two checks after this one hold for it as well.
    if (hosts == 0 && !http10)
        refuse(400, "请求缺少Host");
    else if (hosts > 1)
        refuse(400, "请求只能带一个Host");
    else if (!hostsValid)
        refuse(400, "Host格式不正确");
    // Comes last, so an unknown method in a request without its needed host is answered 400, not
    // 501. The comparison is exact: "get" is unknown.
    if (std::find(KnownMethods.begin(), KnownMethods.end(), m_method) == KnownMethods.end())
        refuse(501, "不支持的请求方法：" + m_method);
}

void RequestHead::refuse(int status, std::string problem)
{
    // The first refusal stays; later checks may call this freely without replacing its status or
    // message.
    if (m_refusal)
        return;
    m_refusal = status;
    m_problem = std::move(problem);
}

} // namespace standin
