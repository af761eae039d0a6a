/*
 * A plain loopback socket client that sends and reads at a pace the caller picks, to see how a
 * server copes with slow or unfinished requests. Reading goes through waitForServer, which appends
 * to received and sets closed; answer and nextAnswer repeat it until a deadline.
 */
#include "tests/standin/SlowClient.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standintest {

SlowClient::SlowClient(int port, int receiveBuffer)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    // Set before connecting, because TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SlowClient::~SlowClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SlowClient::send(std::string_view bytes)
{
    // A partial write counts as failure. MSG_NOSIGNAL turns a write to a closed connection into an
    // error instead of a SIGPIPE that would end the process.
    return m_fd >= 0 && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::size_t SlowClient::sendSome(std::string_view bytes)
{
    if (m_fd < 0)
        return 0;
    // Does not block: a full send buffer gives 0, just as an error does.
    ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

// True means that something happened, either bytes or the end of the connection; false means that
// the time ran out or there is no socket.
bool SlowClient::waitForServer(double seconds)
{
    pollfd watched { m_fd, POLLIN, 0 };
    if (m_fd < 0 || ::poll(&watched, 1, static_cast<int>(seconds * 1000)) <= 0)
        return false;
    char buffer[4096];
    ssize_t count = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (count > 0)
        received.append(buffer, static_cast<std::size_t>(count));
    else
        closed = true;
    return true;
}

// True once the server answers, closes or refuses a write; false if it still takes bytes at the
// limit. An interval of 0.5 with a limit of 2 sends about four fillers.
bool SlowClient::trickle(std::string_view head, char filler, double interval, double limit)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    if (!send(head))
        return true;
    while (std::chrono::steady_clock::now() < until) {
        if (waitForServer(interval))
            return true;
        if (!send(std::string_view(&filler, 1)))
            return true;
    }
    return false;
}

void SlowClient::endWriting()
{
    // Closes only the sending half, so the answer can still be read.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

std::string SlowClient::answer(double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!closed && std::chrono::steady_clock::now() < until)
        waitForServer(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
    // A copy: received keeps its bytes, so a later call returns them again.
    return received;
}

std::string SlowClient::nextAnswer(double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        auto headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            std::string head = received.substr(0, headEnd);
            for (auto& c : head)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto field = head.find("\r\ncontent-length:");
            // 17 is the length of the searched text, line break included. Without the field the
            // body counts as empty.
            std::size_t length = field == std::string::npos ? 0 : std::strtoul(head.c_str() + field + 17, nullptr, 10);
            // With headEnd at 60 and a length of 5, 69 bytes must be there.
            if (received.size() >= headEnd + 4 + length) {
                std::string whole = received.substr(0, headEnd + 4 + length);
                // Bytes past this answer stay for the next call.
                received.erase(0, whole.size());
                return whole;
            }
        }
        if (closed || std::chrono::steady_clock::now() >= until)
            return "";
        waitForServer(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
    }
}

} // namespace standintest
