#include "standin/ConnectionWatch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

class ConnectionWatch::Connection {
public:
    explicit Connection(int socket)
        : fd(socket)
    {
    }

    const int fd;
    std::mutex mutex;
    Phase phase = Phase::Idle; // guarded by mutex, as are the two below
    double deadline = Never;
    bool ended = false; // this side ended it: shut down, or refused
};

ConnectionWatch::ConnectionWatch(Options options, std::function<std::string(int status)> refusal)
    : m_options(options)
    , m_refusal(std::move(refusal))
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_thread = std::thread([this] { run(); });
}

ConnectionWatch::~ConnectionWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    wake();
    m_thread.join();
    for (const auto& lingering : m_lingering)
        ::close(lingering.fd);
    for (Connection* connection : m_connections)
        delete connection;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

ConnectionWatch::Connection* ConnectionWatch::opened(int fd)
{
    auto* connection = new Connection(fd);
    connection->deadline = now() + m_options.requestDeadline;
    double deadline = connection->deadline;
    {
        std::lock_guard lock(m_mutex);
        m_connections.insert(connection);
    }
    if (deadline < m_nextLook.load(std::memory_order_relaxed)) {
        m_nextLook.store(deadline, std::memory_order_relaxed);
        wake();
    }
    return connection;
}

void ConnectionWatch::closed(Connection* connection)
{
    if (!connection)
        return;
    bool lingers = false;
    {
        std::lock_guard lock(m_mutex);
        m_connections.erase(connection);
        bool ended = false;
        {
            std::lock_guard connectionLock(connection->mutex);
            ended = connection->ended;
        }
        // A client that still sends is read for a while before the socket closes (once this side
        // shut its reading, nothing more can be read).
        char next = 0;
        if (!ended && !m_ending && m_lingering.size() < m_options.lingering
            && ::recv(connection->fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
            int kept = ::fcntl(connection->fd, F_DUPFD_CLOEXEC, 0);
            if (kept >= 0) {
                ::shutdown(kept, SHUT_WR);
                m_lingering.push_back(Lingering { kept, now() + m_options.lingerFor, m_options.lingerBytes });
                lingers = true;
            }
        }
    }
    delete connection;
    if (lingers)
        wake();
}

bool ConnectionWatch::enter(Connection* connection, Phase phase)
{
    double deadline = Never;
    {
        std::lock_guard lock(connection->mutex);
        if (connection->ended)
            return false;
        if (connection->phase == phase)
            return true;
        connection->phase = phase;
        switch (phase) {
        case Phase::Idle:
            connection->deadline = now() + m_options.requestDeadline;
            break;
        case Phase::Reading:
            break; // the deadline of Idle runs on: it is the whole request's
        case Phase::Answering:
            connection->deadline = Never;
            break;
        case Phase::Sending:
            connection->deadline = now() + m_options.writeDeadline;
            break;
        }
        deadline = connection->deadline;
    }
    // Only a deadline earlier than the thread's next look wakes it: most come later.
    double next = m_nextLook.load(std::memory_order_relaxed);
    while (deadline < next) {
        if (m_nextLook.compare_exchange_weak(next, deadline, std::memory_order_relaxed)) {
            wake();
            break;
        }
    }
    return true;
}

void ConnectionWatch::refuse(Connection* connection, int status)
{
    std::lock_guard lock(connection->mutex);
    if (connection->ended)
        return;
    connection->ended = true;
    std::string answer = m_refusal(status);
    ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::size_t ConnectionWatch::count() const
{
    std::lock_guard lock(m_mutex);
    return m_connections.size();
}

void ConnectionWatch::run()
{
    std::vector<pollfd> watched;
    std::vector<int> readable;
    while (true) {
        double next = Never;
        {
            std::lock_guard lock(m_mutex);
            if (m_ending)
                return;
            double at = now();
            // Looked at from here on: a deadline set meanwhile that comes sooner lowers it again.
            m_nextLook.store(Never, std::memory_order_relaxed);
            next = endOverdue(at);
            watched.clear();
            watched.push_back(pollfd { m_wakeFd, POLLIN, 0 });
            for (const auto& lingering : m_lingering) {
                watched.push_back(pollfd { lingering.fd, POLLIN, 0 });
                next = std::min(next, lingering.until);
            }
            double look = m_nextLook.load(std::memory_order_relaxed);
            while (next < look && !m_nextLook.compare_exchange_weak(look, next, std::memory_order_relaxed)) {
            }
            next = std::min(next, m_nextLook.load(std::memory_order_relaxed));
        }
        int timeout = -1;
        if (next != Never)
            timeout = static_cast<int>(std::clamp(std::ceil((next - now()) * 1000), 0.0, 60000.0));
        int ready = ::poll(watched.data(), watched.size(), timeout);
        if (ready < 0 && errno != EINTR)
            continue;
        readable.clear();
        for (std::size_t i = 0; ready > 0 && i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            if (i == 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto got = ::read(m_wakeFd, &count, sizeof count);
            } else {
                readable.push_back(watched[i].fd);
            }
        }
        std::lock_guard lock(m_mutex);
        drain(readable, now());
    }
}

double ConnectionWatch::endOverdue(double now)
{
    double next = Never;
    for (Connection* connection : m_connections) {
        std::lock_guard lock(connection->mutex);
        if (connection->ended)
            continue;
        if (connection->deadline > now) {
            next = std::min(next, connection->deadline);
            continue;
        }
        // A request begun and not whole is told why it ends; a silent connection, or a client not
        // taking its answer, is let go without a word (the library may be writing to it).
        if (connection->phase == Phase::Reading) {
            std::string answer = m_refusal(408);
            ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        connection->ended = true;
        connection->deadline = Never;
        ::shutdown(connection->fd, SHUT_RDWR);
    }
    return next;
}

void ConnectionWatch::drain(const std::vector<int>& readable, double now)
{
    std::array<char, 64 * 1024> scratch;
    for (auto it = m_lingering.begin(); it != m_lingering.end();) {
        bool done = it->until <= now;
        if (!done && std::find(readable.begin(), readable.end(), it->fd) != readable.end()) {
            // What has come, without waiting: the end of the stream, an error or too much ends it.
            while (true) {
                auto got = ::recv(it->fd, scratch.data(), std::min(scratch.size(), it->bytesLeft), MSG_DONTWAIT);
                if (got > 0) {
                    it->bytesLeft -= static_cast<std::size_t>(got);
                    if (it->bytesLeft == 0) {
                        done = true;
                        break;
                    }
                    continue;
                }
                done = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
                break;
            }
        }
        if (done) {
            ::close(it->fd);
            it = m_lingering.erase(it);
        } else {
            ++it;
        }
    }
}

void ConnectionWatch::wake()
{
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

double ConnectionWatch::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace standin
