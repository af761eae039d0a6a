/*
 * Hands sockets from any thread to one draining thread, through a list under a mutex and a pipe
 * that wakes the thread's poll(). The thread moves them to its own list, reads what arrives, and
 * closes each at its end of stream, failure or bound. The ending flag, set by the destructor or by
 * a failed poll(), makes close() close at once instead of handing over.
 */
#include "standin/ConnectionCloser.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

double drainClockNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

ConnectionCloser::ConnectionCloser()
    : ConnectionCloser(Limits {})
{
}

ConnectionCloser::ConnectionCloser(Limits limits)
    : m_limits(limits)
{
    int pipe[2];
    // Non-blocking at both ends: close() writes while holding the mutex and must not wait on a
    // full pipe, and the thread reads until the pipe is empty.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // connections are then closed at once
    m_wakeRead = pipe[0];
    m_wakeWrite = pipe[1];
    m_thread = std::thread([this] { drainLoop(); });
}

ConnectionCloser::~ConnectionCloser()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before the wake-up byte, so that the thread finds it when it looks again.
        m_ending = true;
    }
    if (m_thread.joinable()) {
        char byte = 1;
        [[maybe_unused]] auto written = ::write(m_wakeWrite, &byte, 1);
        m_thread.join();
    }
    // The thread leaves its loop without taking these; once it is joined, nothing else closes
    // them.
    for (const auto& draining : m_handed)
        ::close(draining.fd);
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void ConnectionCloser::close(int fd)
{
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_WR);
    {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable() && !m_ending) {
            // The deadline is taken under the lock, so the list stays ordered by deadline, which
            // drainLoop() relies on.
            m_handed.push_back(Draining { fd, drainClockNow() + m_limits.seconds, m_limits.bytes });
            char byte = 1;
            [[maybe_unused]] auto written = ::write(m_wakeWrite, &byte, 1);
            return;
        }
    }
    ::close(fd);
}

bool ConnectionCloser::drain(Draining& draining)
{
    char buffer[65536];
    while (draining.left > 0) {
        ssize_t count = ::recv(draining.fd, buffer, std::min(sizeof buffer, draining.left), MSG_DONTWAIT);
        if (count > 0) {
            draining.left -= static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Only an empty socket stays open; a count of 0 is the client's end of stream.
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return false;
}

void ConnectionCloser::drainLoop()
{
    std::vector<Draining> draining; // oldest first
    std::vector<pollfd> watched;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_ending)
                break;
            draining.insert(draining.end(), m_handed.begin(), m_handed.end());
            m_handed.clear();
        }
        if (draining.size() > m_limits.connections) {
            // With 300 connections and a limit of 256, the first 44 are closed. This comes before
            // the poll list is built, as both lists must match by index.
            auto over = draining.begin() + static_cast<std::ptrdiff_t>(draining.size() - m_limits.connections);
            std::for_each(draining.begin(), over, [](const Draining& d) { ::close(d.fd); });
            draining.erase(draining.begin(), over);
        }
        watched.clear();
        watched.push_back({ m_wakeRead, POLLIN, 0 });
        for (const auto& d : draining)
            watched.push_back({ d.fd, POLLIN, 0 });
        int timeout = -1;
        // The front has the earliest deadline. Rounding up, 0.2504 seconds become 251 ms; rounding
        // down would wake the thread just before the deadline, to spin with a timeout of 0.
        if (!draining.empty())
            timeout = static_cast<int>(std::clamp(std::ceil((draining.front().deadline - drainClockNow()) * 1000.0), 0.0, 60000.0));
        int ready = ::poll(watched.data(), watched.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && watched[0].revents) {
            char bytes[64];
            while (::read(m_wakeRead, bytes, sizeof bytes) > 0) {
            }
        }
        double now = drainClockNow();
        std::vector<Draining> still;
        still.reserve(draining.size());
        for (std::size_t i = 0; i < draining.size(); ++i) {
            auto& d = draining[i];
            bool open = now < d.deadline;
            // Entry 0 of the poll list is the pipe, hence the shift by one. After an interrupted
            // poll() only the deadlines count.
            if (open && ready > 0 && watched[i + 1].revents)
                open = drain(d);
            if (open)
                still.push_back(d);
            else
                ::close(d.fd);
        }
        draining.swap(still);
    }
    for (const auto& d : draining)
        ::close(d.fd);
    // Ended by a failure of poll(): connections handed over later are closed at once.
    std::lock_guard lock(m_mutex);
    m_ending = true;
}

} // namespace standin
