#include "standin/ConnectionWatch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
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
    Phase phase = Phase::Idle; // guarded by mutex, as are the ones below
    double deadline = Never;
    // Body and Sending: the rate counts from `rateFrom` (the grace's end), over the bytes `moved`
    // since the phase began; after a step of bytes the client may be silent until `silentUntil`
    // (none before its first step).
    double rateFrom = 0;
    std::uint64_t moved = 0;
    double silentUntil = -1;
    // Sending: the bytes the client's system had acknowledged at the last look (or the answer's
    // start), once read.
    std::uint64_t taken = 0;
    bool takenKnown = false;
    // Its request's bytes were found waiting in the socket for the stand-in: its head's time runs
    // anew once the library takes it.
    bool standInLate = false;
    bool ended = false; // this side ended it: shut down, or refused
    bool shut = false; // shut down by this thread: nothing more can be read from it
    // Its answer is queued before its request was read whole: its client may still send.
    bool refused = false;
};

namespace {

// How late a look of the watch's thread may come before the time is taken for a stop of the
// process (or a machine that starved it), which counts against no client.
constexpr double StallSlack = 0.1;
// The most bytes read from one lingering connection in one pass of the thread.
constexpr std::size_t DrainPiece = 64 * 1024;

} // namespace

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
    for (const auto& lingering : m_toLinger)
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
        m_open.store(m_connections.size(), std::memory_order_relaxed);
    }
    lookBy(deadline);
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
        m_open.store(m_connections.size(), std::memory_order_relaxed);
        bool shut = false;
        bool refused = false;
        {
            std::lock_guard connectionLock(connection->mutex);
            shut = connection->shut;
            refused = connection->refused;
        }
        // A client that still sends, or may, is read for a while before the socket closes (once
        // this side shut its reading, nothing more can be read).
        if (!shut && !m_ending && m_lingerCount.load() < m_options.lingering && maySend(connection->fd, refused)) {
            int kept = ::fcntl(connection->fd, F_DUPFD_CLOEXEC, 0);
            if (kept >= 0) {
                ::shutdown(kept, SHUT_WR);
                m_toLinger.push_back(Lingering { kept, now() + m_options.lingerFor, m_options.lingerBytes });
                ++m_lingerCount;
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
        double at = now();
        switch (phase) {
        case Phase::Idle:
            connection->deadline = at + m_options.requestDeadline;
            connection->standInLate = false;
            break;
        case Phase::Head:
            // The deadline of Idle runs on: it is the whole head's. Past already, the request
            // waited in the socket for the stand-in (this thread cuts a late client at its
            // deadline, and it did not): the head's time runs from now.
            if (connection->standInLate || connection->deadline < at)
                connection->deadline = at + m_options.requestDeadline;
            connection->standInLate = false;
            break;
        case Phase::Body:
            // The grace runs from the head's end, for a body sent after "100 Continue" too: a
            // stand-in slower than the grace to send its "100 Continue" would cut it (left so).
            connection->rateFrom = at + m_options.requestDeadline;
            connection->moved = 0;
            connection->silentUntil = -1;
            connection->deadline = connection->rateFrom;
            break;
        case Phase::Answering:
            connection->deadline = Never;
            break;
        case Phase::Sending:
            connection->rateFrom = at + m_options.writeDeadline;
            connection->moved = 0;
            connection->silentUntil = -1;
            connection->takenKnown = false;
            connection->deadline = connection->rateFrom;
            break;
        }
        deadline = connection->deadline;
    }
    lookBy(deadline);
    return true;
}

void ConnectionWatch::sending(Connection* connection, std::size_t bytes)
{
    if (!enter(connection, Phase::Sending) || bytes <= m_options.largeAnswer)
        return;
    // What the client takes before the first look counts: a system that takes a large part at once
    // and then acknowledges in large steps is judged by all it took.
    std::uint64_t taken = bytesTaken(connection->fd);
    std::lock_guard lock(connection->mutex);
    connection->taken = taken;
    connection->takenKnown = true;
}

bool ConnectionWatch::received(Connection* connection, std::size_t bytes)
{
    std::lock_guard lock(connection->mutex);
    if (connection->ended)
        return false;
    if (connection->phase == Phase::Body && bytes > 0) {
        // The bytes earn their time at the minimum rate, counted from the grace's end (the
        // average), and their step may be followed by silence for as long as it earned and
        // rateWindow more. Receiving never brings the deadline nearer, so the thread need not be
        // told.
        double at = now();
        connection->moved += bytes;
        connection->silentUntil = std::max(connection->silentUntil, at + static_cast<double>(bytes) / m_options.minimumRate + m_options.rateWindow);
        double average = connection->rateFrom + static_cast<double>(connection->moved) / m_options.minimumRate;
        double byRate = std::max(connection->rateFrom, std::min(average, connection->silentUntil));
        connection->deadline = std::max(connection->deadline, byRate);
    }
    return true;
}

void ConnectionWatch::refuse(Connection* connection, const std::string& answer)
{
    std::lock_guard lock(connection->mutex);
    if (connection->ended)
        return;
    connection->ended = true;
    connection->refused = true;
    connection->deadline = Never;
    ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ConnectionWatch::closing(Connection* connection)
{
    if (!connection)
        return;
    std::lock_guard lock(connection->mutex);
    connection->refused = true;
}

void ConnectionWatch::refuseWaiting(const std::string& answer)
{
    std::lock_guard lock(m_mutex);
    for (Connection* connection : m_connections) {
        std::lock_guard connectionLock(connection->mutex);
        if (connection->ended)
            continue;
        bool waiting = connection->phase == Phase::Head || connection->phase == Phase::Body;
        if (connection->phase == Phase::Idle) {
            int unread = 0;
            waiting = ::ioctl(connection->fd, FIONREAD, &unread) == 0 && unread > 0;
        }
        if (!waiting)
            continue;
        connection->ended = true;
        connection->refused = true;
        connection->deadline = Never;
        ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

void ConnectionWatch::awaitLingering(double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_lingerCount.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::size_t ConnectionWatch::count() const
{
    return m_open.load(std::memory_order_relaxed);
}

void ConnectionWatch::run()
{
    std::vector<pollfd> watched;
    std::vector<int> readable;
    double planned = Never; // when the thread meant to look at the deadlines
    double late = 0; // how much later than meant it woke for them
    while (true) {
        double look = Never;
        {
            std::lock_guard lock(m_mutex);
            if (m_ending)
                return;
            m_lingering.insert(m_lingering.end(), m_toLinger.begin(), m_toLinger.end());
            m_toLinger.clear();
            double at = now();
            // Looking much later than meant, the whole process was held (stopped, or starved of a
            // processor): that time is no client's.
            if (late > StallSlack)
                postpone(late);
            late = 0;
            if (at >= m_nextLook.load(std::memory_order_relaxed)) {
                // Looked at from here on: a deadline set meanwhile that comes sooner lowers it again.
                m_nextLook.store(Never, std::memory_order_relaxed);
                double next = endOverdue(at);
                double current = m_nextLook.load(std::memory_order_relaxed);
                while (next < current && !m_nextLook.compare_exchange_weak(current, next, std::memory_order_relaxed)) {
                }
            }
            look = m_nextLook.load(std::memory_order_relaxed);
        }
        watched.clear();
        watched.push_back(pollfd { m_wakeFd, POLLIN, 0 });
        double next = look;
        for (const auto& lingering : m_lingering) {
            watched.push_back(pollfd { lingering.fd, POLLIN, 0 });
            next = std::min(next, lingering.until);
        }
        int timeout = -1;
        double before = now();
        planned = Never;
        if (next != Never) {
            timeout = static_cast<int>(std::clamp(std::ceil((next - before) * 1000), 0.0, 60000.0));
            if (look != Never)
                planned = std::max(before, look);
        }
        int ready = ::poll(watched.data(), watched.size(), timeout);
        double after = now();
        // Only a wait for a deadline measures the thread's lateness: one ended early by a lingering
        // client's bytes or a wake-up has none.
        if (planned != Never && after > planned)
            late = after - planned;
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
        drain(readable, after);
    }
}

double ConnectionWatch::endOverdue(double now)
{
    double next = Never;
    for (Connection* connection : m_connections) {
        std::lock_guard lock(connection->mutex);
        if (connection->ended)
            continue;
        if (connection->deadline > now || !clientIsLate(*connection, now)) {
            next = std::min(next, connection->deadline);
            continue;
        }
        // A request begun and not whole is told why it ends; a silent connection is let go without
        // a word; a client not taking its answer is reset, so that what the system holds for it is
        // dropped at once rather than kept while the connection closes.
        if (connection->phase == Phase::Head || connection->phase == Phase::Body) {
            std::string answer = m_refusal(408);
            ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        } else if (connection->phase == Phase::Sending) {
            // The library closes the socket after the shutdown; this makes that close a reset.
            linger abortive { 1, 0 };
            ::setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        }
        connection->ended = true;
        connection->shut = true;
        connection->deadline = Never;
        ::shutdown(connection->fd, SHUT_RDWR);
    }
    return next;
}

bool ConnectionWatch::clientIsLate(Connection& connection, double now)
{
    // The stand-in was the slow side: the rate is measured afresh from the next look.
    auto restartRate = [&] {
        connection.rateFrom = now + m_options.relook;
        connection.moved = 0;
        connection.silentUntil = -1;
        connection.deadline = connection.rateFrom;
    };
    switch (connection.phase) {
    case Phase::Idle:
    case Phase::Head:
    case Phase::Body: {
        // Bytes the stand-in has not read: it is the slow side.
        int unread = 0;
        if (::ioctl(connection.fd, FIONREAD, &unread) == 0 && unread > 0) {
            if (connection.phase == Phase::Body)
                restartRate();
            else
                connection.deadline = now + m_options.relook;
            connection.standInLate = true;
            return false;
        }
        return true;
    }
    case Phase::Sending: {
        std::uint64_t taken = bytesTaken(connection.fd);
        if (!connection.takenKnown) {
            // An answer whose start was not read (one small enough for the system to take at once,
            // which its client has not): the rate counts from rateWindow after this first look.
            connection.taken = taken;
            connection.takenKnown = true;
            connection.rateFrom = now + m_options.rateWindow;
            connection.deadline = connection.rateFrom;
            return false;
        }
        // What the client took since the last look is a step, as a body's bytes are.
        if (taken > connection.taken) {
            std::uint64_t step = taken - connection.taken;
            connection.taken = taken;
            connection.moved += step;
            connection.silentUntil = std::max(connection.silentUntil, now + static_cast<double>(step) / m_options.minimumRate + m_options.rateWindow);
        }
        double average = connection.rateFrom + static_cast<double>(connection.moved) / m_options.minimumRate;
        connection.deadline = std::max(connection.rateFrom, std::min(average, connection.silentUntil < 0 ? average : connection.silentUntil));
        if (connection.deadline > now)
            return false;
        // Nothing waits in the send queue: the stand-in has not written (or the client took all).
        int queued = 0;
        if (::ioctl(connection.fd, SIOCOUTQ, &queued) == 0 && queued == 0) {
            restartRate();
            return false;
        }
        return true;
    }
    case Phase::Answering:
        break;
    }
    connection.deadline = Never;
    return false;
}

void ConnectionWatch::postpone(double seconds)
{
    for (Connection* connection : m_connections) {
        std::lock_guard lock(connection->mutex);
        connection->deadline += seconds;
        connection->rateFrom += seconds;
        if (connection->silentUntil >= 0)
            connection->silentUntil += seconds;
    }
}

void ConnectionWatch::drain(const std::vector<int>& readable, double now)
{
    std::array<char, DrainPiece> scratch;
    for (auto it = m_lingering.begin(); it != m_lingering.end();) {
        bool done = it->until <= now;
        if (!done && std::find(readable.begin(), readable.end(), it->fd) != readable.end()) {
            // One read of what has come, without waiting: the end of the stream, an error or too
            // much ends it. A client that sends without end is read again on the next pass.
            auto got = ::recv(it->fd, scratch.data(), std::min(scratch.size(), it->bytesLeft), MSG_DONTWAIT);
            if (got > 0) {
                it->bytesLeft -= static_cast<std::size_t>(got);
                done = it->bytesLeft == 0;
            } else {
                done = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
            }
        }
        if (done) {
            ::close(it->fd);
            it = m_lingering.erase(it);
            --m_lingerCount;
        } else {
            ++it;
        }
    }
}

void ConnectionWatch::lookBy(double deadline)
{
    // Only a deadline earlier than the thread's next look wakes it: most come later.
    double next = m_nextLook.load(std::memory_order_relaxed);
    while (deadline < next) {
        if (m_nextLook.compare_exchange_weak(next, deadline, std::memory_order_relaxed)) {
            wake();
            break;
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

bool ConnectionWatch::maySend(int fd, bool refused)
{
    char next = 0;
    auto got = ::recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0)
        return true;
    // Nothing waits: a refused client may still send unless it has ended its stream (0) or the
    // connection failed.
    return refused && got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

std::uint64_t ConnectionWatch::bytesTaken(int fd)
{
    tcp_info info {};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || length <= offsetof(tcp_info, tcpi_bytes_acked))
        return 0;
    return info.tcpi_bytes_acked;
}

} // namespace standin
