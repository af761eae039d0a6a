/*
 * Captures one HTTP request from a loopback socket as raw bytes and answers it with an empty JSON
 * object. The constructor is already listening when it launches serveOne() on another thread, so a
 * client may connect as soon as the object exists. The bytes come back through a future that
 * request() reads.
 */
#include "tests/support/RawHttpCapture.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

std::string serveOne(int listener)
{
    pollfd p { listener, POLLIN, 0 };
    // The limit lets the thread end when no client comes; the destructor waits for it.
    if (poll(&p, 1, 10'000) <= 0)
        return {};
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0)
        return {};
    std::string data;
    char buffer[65536];
    size_t expected = std::string::npos;
    // `expected` stays at npos until the blank line after the headers has arrived. Then it becomes
    // the full size: with that blank line at offset 100 and a Content-Length of 5, 100 + 4 + 5 =
    // 109 bytes.
    while (data.size() < expected) {
        pollfd r { fd, POLLIN, 0 };
        if (poll(&r, 1, 10'000) <= 0)
            break;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
        auto headEnd = data.find("\r\n\r\n");
        if (expected == std::string::npos && headEnd != std::string::npos) {
            size_t length = 0;
            auto pos = data.find("\r\nContent-Length:");
            // The header must start before the end of the head, so the same words in a body do not
            // count. 17 is the length of the searched text with its leading line break.
            if (pos != std::string::npos && pos < headEnd)
                length = std::stoul(data.substr(pos + 17));
            expected = headEnd + 4 + length;
        }
    }
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with
    // SIGPIPE.
    [[maybe_unused]] auto sent = send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(fd);
    return data;
}

}

RawHttpCapture::RawHttpCapture()
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and getsockname() below reads it back.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    listen(m_listener, 4);
    m_request = std::async(std::launch::async, [listener = m_listener] { return serveOne(listener); });
}

RawHttpCapture::~RawHttpCapture()
{
    // The thread may still be using the listener, so it has to finish before the close. The future
    // is no longer valid once request() has taken the result.
    if (m_request.valid())
        m_request.wait();
    close(m_listener);
}

std::string RawHttpCapture::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string RawHttpCapture::request(double timeoutSeconds)
{
    // The bytes can be taken once; later calls give an empty string.
    if (!m_request.valid())
        return {};
    // A timeout leaves the future in place, so the caller may ask again.
    if (m_request.wait_for(std::chrono::duration<double>(timeoutSeconds)) != std::future_status::ready)
        return {};
    return m_request.get();
}

}
