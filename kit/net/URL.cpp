/*
 * Parses and edits URLs through libcurl's URL API, each call using a short-lived handle of its
 * own. What is built passes through fromHandle(), which stores the text libcurl gives back with
 * scheme, host and port beside it. Path and query are not stored but parsed again from that text
 * on demand.
 */
#include "kit/net/URL.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

struct HandleDeleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using Handle = std::unique_ptr<CURLU, HandleDeleter>;

// Copies libcurl's string and frees it with curl_free, as its API requires. An absent part and a
// failed read both give none.
std::optional<std::string> part(CURLU* h, CURLUPart which, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(h, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return s;
}

}

// Only borrows the handle; the caller still frees it. Scheme and host are lowered so that they can
// be compared directly.
std::optional<URL> URL::fromHandle(void* raw)
{
    auto* h = static_cast<CURLU*>(raw);
    auto text = part(h, CURLUPART_URL);
    auto scheme = part(h, CURLUPART_SCHEME);
    auto host = part(h, CURLUPART_HOST);
    if (!text || !scheme || !host)
        return std::nullopt;
    URL url;
    url.m_text = std::move(*text);
    url.m_scheme = lower(std::move(*scheme));
    url.m_host = lower(std::move(*host));
    // "[::1]" becomes "::1", the form inet_pton() in isLoopback() accepts.
    if (url.m_host.size() >= 2 && url.m_host.front() == '[' && url.m_host.back() == ']')
        url.m_host = url.m_host.substr(1, url.m_host.size() - 2);
    // Without a port in the text this yields the scheme's default, such as 443 for https.
    if (auto port = part(h, CURLUPART_PORT, CURLU_DEFAULT_PORT))
        url.m_port = std::atoi(port->c_str());
    return url;
}

std::optional<URL> URL::parse(std::string_view text)
{
    Handle h(curl_url());
    if (!h)
        return std::nullopt;
    std::string s(text);
    // c_str() would end at an embedded NUL and silently drop the rest, so such text is refused.
    // The flag lets schemes through that libcurl itself cannot transfer.
    if (s.find('\0') != std::string::npos || curl_url_set(h.get(), CURLUPART_URL, s.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    return fromHandle(h.get());
}

std::optional<URL> URL::resolve(std::string_view reference, const URL& base)
{
    Handle h(curl_url());
    if (!h)
        return std::nullopt;
    std::string ref(reference);
    if (ref.find('\0') != std::string::npos)
        return std::nullopt;
    if (curl_url_set(h.get(), CURLUPART_URL, base.m_text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    if (curl_url_set(h.get(), CURLUPART_URL, ref.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    return fromHandle(h.get());
}

std::string URL::path() const
{
    Handle h(curl_url());
    curl_url_set(h.get(), CURLUPART_URL, m_text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    return part(h.get(), CURLUPART_PATH).value_or("/");
}

std::optional<std::string> URL::query() const
{
    Handle h(curl_url());
    curl_url_set(h.get(), CURLUPART_URL, m_text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    return part(h.get(), CURLUPART_QUERY);
}

URL URL::appendingPathComponent(std::string_view component) const
{
    Handle h(curl_url());
    curl_url_set(h.get(), CURLUPART_URL, m_text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    std::string path = part(h.get(), CURLUPART_PATH).value_or("/");
    // Exactly one slash joins the two: "/v1" and "/users" give "/v1/users". The query stays,
    // because only the path is replaced in the handle.
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path += component;
    curl_url_set(h.get(), CURLUPART_PATH, path.c_str(), 0);
    auto out = fromHandle(h.get());
    return out ? *out : *this;
}

bool URL::isLoopback() const
{
    if (m_host == "localhost")
        return true;
    in_addr v4 {};
    if (inet_pton(AF_INET, m_host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, m_host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}
