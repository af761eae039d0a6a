#pragma once

#include <future>
#include <string>

namespace testsupport {

// Takes one HTTP request on 127.0.0.1 exactly as it came over the socket (head and body, nothing
// parsed away), answers it with an empty JSON object and closes.
class RawHttpCapture {
public:
    RawHttpCapture();
    ~RawHttpCapture();
    RawHttpCapture(const RawHttpCapture&) = delete;
    RawHttpCapture& operator=(const RawHttpCapture&) = delete;

    std::string url(const std::string& path = "/") const;
    // The request's bytes; empty when none came within the timeout (real seconds).
    std::string request(double timeoutSeconds = 10);

private:
    int m_listener = -1;
    int m_port = 0;
    std::future<std::string> m_request;
};

}
