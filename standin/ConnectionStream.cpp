#include "standin/ConnectionStream.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace standin {

namespace {

void addressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    }
    ip = text;
}

const HttpConnections::Connection::Ends& endsOf(HttpConnections::Connection& connection)
{
    if (!connection.ends) {
        auto& ends = connection.ends.emplace(HttpConnections::Connection::Ends {});
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getpeername(connection.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ends.remoteIp, ends.remotePort);
        address = {};
        length = sizeof address;
        if (::getsockname(connection.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ends.localIp, ends.localPort);
    }
    return *connection.ends;
}

std::string lowered(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

ConnectionStream::ConnectionStream(HttpConnections::Connection& connection, double readTimeout)
    : m_connection(connection)
    , m_readTimeout(readTimeout)
    // The answer to a HEAD request has a length but no body.
    , m_headRequest(connection.received.starts_with("HEAD "))
{
}

bool ConnectionStream::waitFor(short events, double timeout) const
{
    pollfd watched { m_connection.fd, events, 0 };
    int milliseconds = static_cast<int>(std::ceil(timeout * 1000.0));
    for (;;) {
        int ready = ::poll(&watched, 1, milliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

ConnectionStream::~ConnectionStream()
{
    // What this request did not take stays for the next one on the connection.
    m_connection.received.erase(0, m_taken);
}

bool ConnectionStream::is_readable() const
{
    return m_taken < m_connection.received.size() || waitFor(POLLIN, m_readTimeout);
}

bool ConnectionStream::is_writable() const
{
    return true; // a write never waits
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    const auto& received = m_connection.received;
    if (m_taken < received.size()) {
        size_t count = std::min(size, received.size() - m_taken);
        std::memcpy(ptr, received.data() + m_taken, count);
        m_taken += count;
        return static_cast<ssize_t>(count);
    }
    for (;;) {
        ssize_t count = ::recv(m_connection.fd, ptr, size, MSG_DONTWAIT);
        if (count >= 0)
            return count;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(POLLIN, m_readTimeout))
            return -1;
    }
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    bool head = !m_answerHeadDone;
    noteAnswerHead(ptr, size);
    // An answer's head written on its own, with a body to follow at once, waits for the body, so
    // that both leave in one packet and the client is woken once.
    int more = head && m_answerHeadDone && m_bodyFollows && m_headEndsWrite && !m_headRequest ? MSG_MORE : 0;
    size_t sent = 0;
    while (sent < size && m_connection.unsent.empty()) {
        ssize_t count = ::send(m_connection.fd, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT | more);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return -1;
    }
    // The client does not read fast enough: the rest, and all after it, is the room's to write.
    m_connection.unsent.append(ptr + sent, size - sent);
    return static_cast<ssize_t>(size);
}

void ConnectionStream::noteAnswerHead(const char* ptr, size_t size)
{
    if (m_answerHeadDone)
        return;
    m_answerHead.append(ptr, std::min<size_t>(size, 16 * 1024));
    for (;;) {
        auto end = m_answerHead.find("\r\n\r\n");
        if (end == std::string::npos && m_answerHead.size() < 16 * 1024)
            return;
        // "HTTP/1.1 200 OK"
        int status = 0;
        if (m_answerHead.size() > 12 && m_answerHead.compare(0, 5, "HTTP/") == 0)
            status = std::atoi(m_answerHead.c_str() + m_answerHead.find(' ') + 1);
        // An interim answer ("100 Continue") comes before the final one, whose head is the one
        // that tells the status and whether the connection stays.
        if (status >= 100 && status < 200 && end != std::string::npos) {
            m_answerHead.erase(0, end + 4);
            continue;
        }
        m_answerHeadDone = true;
        m_status = status;
        m_headEndsWrite = end != std::string::npos && end + 4 == m_answerHead.size();
        std::string head = lowered(m_answerHead.substr(0, end));
        m_closes = head.find("\r\nconnection: close\r\n") != std::string::npos || head.ends_with("\r\nconnection: close");
        auto length = head.find("\r\ncontent-length: ");
        m_bodyFollows = length != std::string::npos && head.compare(length + 18, 2, "0\r") != 0 && head.compare(length + 18, std::string::npos, "0") != 0;
        m_answerHead.clear();
        return;
    }
}

bool ConnectionStream::closesAfter(int status)
{
    // A refused request may have left its body (or the rest of its head) unread on the connection.
    switch (status) {
    case 400:
    case 408:
    case 413:
    case 414:
    case 431:
    case 501:
        return true;
    default:
        return false;
    }
}

bool ConnectionStream::answerClosesConnection() const
{
    return m_closes || m_status == 0 || closesAfter(m_status);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    const auto& ends = endsOf(m_connection);
    ip = ends.remoteIp;
    port = ends.remotePort;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    const auto& ends = endsOf(m_connection);
    ip = ends.localIp;
    port = ends.localPort;
}

} // namespace standin
