#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// An absolute URL, parsed and resolved by libcurl's URL parser (RFC 3986).
class URL {
public:
    // An absolute URL ("https://host/path?query"); none for text that is not one.
    static std::optional<URL> parse(std::string_view text);
    // `reference` resolved against `base` (a relative reference or an absolute URL); none when it
    // cannot be resolved.
    static std::optional<URL> resolve(std::string_view reference, const URL& base);

    const std::string& absoluteString() const { return m_text; }
    const std::string& scheme() const { return m_scheme; } // lower case
    const std::string& host() const { return m_host; } // lower case, IPv6 without brackets
    // The port, given or the scheme's default (443 for https, 80 for http); 0 when neither.
    int port() const { return m_port; }
    std::string path() const;
    std::optional<std::string> query() const;

    // This URL with one more path component after a "/" (the component keeps a trailing "/").
    URL appendingPathComponent(std::string_view component) const;

    // The host is "localhost", an IPv4 address in 127.0.0.0/8 or the IPv6 address ::1.
    bool isLoopback() const;

    friend bool operator==(const URL& a, const URL& b) { return a.m_text == b.m_text; }

private:
    URL() = default;
    static std::optional<URL> fromHandle(void* handle);

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    int m_port = 0;
};

}
