/*
 * Holds HTTP connections in one polling thread, run(), and lends them to worker threads while
 * their requests are answered. run() keeps waiting connections in its local "room" and reads them
 * until completeRequestLength() finds a whole request; settle() then queues the connection for
 * workerLoop(). A worker calls m_serve, may wait briefly for the next request, and either closes
 * the connection or puts it in m_returned and writes to the wake pipe, so that run() takes it
 * back. m_mutex guards both queues, m_busy, m_held and m_workersEnd. bind() must succeed before
 * run(); stop() makes run() send what is already answered and return.
 */
#include "standin/HttpConnections.h"

#include "standin/HttpDate.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

// The heads of the room's refusals, but for their "Date" and end.
constexpr const char* RequestTimeout = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n";
constexpr const char* HeadTooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n";
// The most of a body a worker reads while it waits for a connection's next request.
constexpr std::size_t SmallBody = 16 * 1024;

double steadyNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool startsWithNoCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

// Returns the bytes the first request takes, 0 while more must come, or -1 when its head is over
// `headLimit`. "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n" has a head of 17 + 19 + 2 = 38
// bytes, so the result is 0 until 43 bytes are there, then 43 however many follow. Without
// `withBody` the head's 38 are enough.
long HttpConnections::completeRequestLength(std::string_view bytes, std::size_t headLimit, std::size_t bodyLimit, bool withBody)
{
    // The head ends with its first empty line ("\r\n" or a bare "\n").
    std::size_t headEnd = 0;
    std::size_t start = 0;
    std::vector<std::string_view> lines;
    while (start < bytes.size()) {
        auto newline = bytes.find('\n', start);
        if (newline == std::string_view::npos)
            break;
        std::string_view line = bytes.substr(start, newline - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = newline + 1;
        if (line.empty()) {
            headEnd = start;
            break;
        }
        lines.push_back(line);
    }
    if (headEnd == 0)
        return bytes.size() >= headLimit ? -1 : 0;
    if (headEnd > headLimit)
        return -1;
    if (!withBody)
        return static_cast<long>(headEnd);
    std::optional<std::size_t> contentLength;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The body's end cannot be told from a length here: a client sending "Expect" may hold its
        // body back until it is answered, and a transfer coding marks its own end. The head alone
        // goes to a worker, which reads the rest.
        if (startsWithNoCase(line, "expect:") || startsWithNoCase(line, "transfer-encoding:"))
            return static_cast<long>(headEnd);
        if (!startsWithNoCase(line, "content-length:"))
            continue;
        std::string_view value = line.substr(15);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        std::size_t length = 0;
        // Twelve digits at most keep the sum well inside a 64-bit size_t; a sign or an empty value
        // also counts as no number.
        bool digits = !value.empty() && value.size() <= 12;
        for (char c : value) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        // A length that is no number is the answering side's to refuse; nothing more is waited for.
        if (!digits || contentLength)
            return static_cast<long>(headEnd);
        contentLength = length;
    }
    if (!contentLength || *contentLength > bodyLimit)
        return static_cast<long>(headEnd);
    if (bytes.size() < headEnd + *contentLength)
        return 0;
    return static_cast<long>(headEnd + *contentLength);
}

HttpConnections::HttpConnections(Options options, Serve serve)
    : m_options(options)
    , m_serve(std::move(serve))
{
    int pipe[2];
    // Non-blocking at both ends: wake() must not stall a worker, and run() reads the pipe until it
    // is empty. Without the pipe bind() returns 0.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wakeRead = pipe[0];
        m_wakeWrite = pipe[1];
    }
}

HttpConnections::~HttpConnections()
{
    // stop() only asks run() to end and does not wait, so run() must have returned before the
    // object is destroyed.
    stop();
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

// Returns the port listened on, or 0 on failure, also when already bound. The addresses found for
// `host` are tried in order and the first that binds and listens is kept. With `port` 0 the system
// picks a free one, which is why the number is read back with getsockname().
int HttpConnections::bind(const std::string& host, int port)
{
    if (m_listener >= 0 || m_wakeRead < 0)
        return 0;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return 0;
    int bound = -1;
    for (addrinfo* at = found; at && bound < 0; at = at->ai_next) {
        int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0)
            continue;
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && ::listen(fd, 1024) == 0)
            bound = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    if (bound < 0)
        return 0;
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(bound);
        return 0;
    }
    m_listener = bound;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

void HttpConnections::wake()
{
    char byte = 1;
    // A full pipe loses this byte without harm: the bytes already in it wake the poll.
    [[maybe_unused]] auto written = ::write(m_wakeWrite, &byte, 1);
}

void HttpConnections::stop()
{
    m_stopping = true;
    {
        // A worker still reading a request (its body announced otherwise than by a length) reads
        // its end at once: the request is refused, not waited for.
        std::lock_guard lock(m_mutex);
        // Only the reading side is shut, so a worker can still send its answer.
        for (int fd : m_held)
            ::shutdown(fd, SHUT_RD);
    }
    if (m_wakeWrite >= 0)
        wake();
}

// Ends the room's hold on the connection: its socket is closed at once, or handed to m_closer
// after a refusal, and `fd` becomes -1. A null `answer` closes without a word.
void HttpConnections::closeWith(Waiting& waiting, const char* answer)
{
    if (answer) {
        std::string text = std::string(answer) + "Date: " + HttpDate::now() + "\r\n\r\n";
        ::send(waiting.connection.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // The client may still be sending the head refused: it is read for a while, so that the
        // answer is not lost to a reset.
        m_closer.close(waiting.connection.fd);
    } else {
        ::close(waiting.connection.fd);
    }
    waiting.connection.fd = -1;
}

// True while the connection is open, whether it ran dry or `upTo` was reached; false once the
// client has ended it or it failed. What came before the end stays in `received`, so the caller
// can still have it answered.
bool HttpConnections::readAvailable(Connection& connection, std::size_t upTo) const
{
    auto& received = connection.received;
    char buffer[16384];
    while (received.size() < upTo) {
        std::size_t asked = std::min(sizeof buffer, upTo - received.size());
        ssize_t count = ::recv(connection.fd, buffer, asked, MSG_DONTWAIT);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            // Less than asked: all that had come is read (asking again would only be told so).
            if (static_cast<std::size_t>(count) < asked)
                return true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false; // the client ended the connection, or it failed
    }
    return true;
}

// Returns 1 when all is sent, 0 when the socket takes no more for now and -1 when the connection
// failed. What was sent is cut off the front: of 100 bytes with 60 taken, 40 stay for the next
// call, which goes on from there.
int HttpConnections::flush(Connection& connection)
{
    auto& unsent = connection.unsent;
    std::size_t sent = 0;
    int result = 1;
    while (sent < unsent.size()) {
        ssize_t count = ::send(connection.fd, unsent.data() + sent, unsent.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        result = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
        break;
    }
    unsent.erase(0, sent);
    return result;
}

// True when the connection has left the room, queued for a worker or closed; the caller must then
// drop `waiting`. The request is looked at before the deadline, so one that is complete just as
// time runs out is still served.
bool HttpConnections::settle(Waiting& waiting, double now)
{
    long length = completeRequestLength(waiting.connection.received, m_options.headLimit, m_options.bodyLimit);
    if (length < 0) {
        closeWith(waiting, HeadTooLarge);
        return true;
    }
    if (length > 0) {
        {
            std::lock_guard lock(m_mutex);
            m_readyQueue.push_back(std::move(waiting.connection));
            ++m_busy;
        }
        waiting.connection.fd = -1;
        m_ready.notify_one();
        return true;
    }
    if (now >= waiting.deadline) {
        // An idle connection that has sent nothing is closed silently; one with part of a request
        // gets a 408.
        closeWith(waiting, waiting.connection.received.empty() ? nullptr : RequestTimeout);
        return true;
    }
    return false;
}

// Sends the answers left over at the stop until the time `until`, then closes their connections,
// sent in full or not.
void HttpConnections::finish(std::vector<Waiting>& answers, double until)
{
    std::vector<pollfd> watched;
    while (!answers.empty()) {
        std::erase_if(answers, [this](Waiting& waiting) {
            if (flush(waiting.connection) == 0)
                return false;
            closeWith(waiting, nullptr);
            return true;
        });
        double left = until - steadyNow();
        if (answers.empty() || left <= 0)
            break;
        watched.clear();
        for (const auto& waiting : answers)
            watched.push_back({ waiting.connection.fd, POLLOUT, 0 });
        if (::poll(watched.data(), watched.size(), static_cast<int>(std::ceil(left * 1000.0))) < 0 && errno != EINTR)
            break;
    }
    for (auto& waiting : answers)
        closeWith(waiting, nullptr);
    answers.clear();
}

// Returns false at once without a listener; otherwise blocks until stop() or a failing poll. A
// turn takes back what workers returned, polls, moves the room on and then accepts. `room` belongs
// to this thread alone, so it needs no lock.
bool HttpConnections::run()
{
    if (m_listener < 0)
        return false;
    for (int i = 0; i < m_options.workers; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
    m_running = true;
    std::vector<Waiting> room;
    std::vector<pollfd> watched;
    while (!m_stopping) {
        double now = steadyNow();
        std::vector<Returned> returned;
        std::size_t busy = 0;
        {
            std::lock_guard lock(m_mutex);
            returned.swap(m_returned);
            busy = m_busy;
        }
        for (auto& [connection, keep] : returned) {
            Waiting waiting { std::move(connection), now + m_options.requestDeadline };
            if (!waiting.connection.unsent.empty()) {
                waiting.deadline = now + m_options.writeDeadline;
                waiting.writing = true;
                waiting.closeAfter = !keep;
                room.push_back(std::move(waiting));
                continue;
            }
            // A client may have sent its next request already.
            if (!settle(waiting, now))
                room.push_back(std::move(waiting));
        }

        // What the room holds; past roomBytes only heads are read.
        std::size_t held = 0;
        for (const auto& waiting : room)
            held += waiting.connection.received.size() + waiting.connection.unsent.size();
        // The size up to which a connection's buffer may grow. With limits of 8 KB for heads and 1
        // MB for bodies, roomBytes 500 KB and 490 KB held, a connection with 20 KB may reach 30
        // KB; with the room full it stays at 20, while one with 3 KB may still reach 8. `held` is
        // captured by reference, so bytes read in this turn count for the next connection.
        auto readLimit = [&](const Connection& connection) {
            std::size_t whole = m_options.headLimit + m_options.bodyLimit + 4;
            std::size_t free = held < m_options.roomBytes ? m_options.roomBytes - held : 0;
            return std::min(whole, std::max(m_options.headLimit, connection.received.size() + free));
        };

        watched.clear();
        // The wake pipe is entry 0, the listener entry 1 and room[i] entry i + 2; the loop after
        // the poll relies on this order, and on `room` not changing in between.
        watched.push_back({ m_wakeRead, POLLIN, 0 });
        watched.push_back({ m_listener, POLLIN, 0 });
        double earliest = 0;
        for (const auto& waiting : room) {
            short events = POLLOUT;
            if (!waiting.writing)
                events = waiting.connection.received.size() < readLimit(waiting.connection) ? POLLIN : 0;
            watched.push_back({ waiting.connection.fd, events, 0 });
            earliest = earliest == 0 ? waiting.deadline : std::min(earliest, waiting.deadline);
        }
        int timeout = -1;
        // Rounded up so as not to wake just before the deadline: 2.5 s ahead gives 2500 ms, one
        // already past gives 0. An empty room waits without limit, as a worker's return or a new
        // client wakes the poll.
        if (!room.empty())
            timeout = static_cast<int>(std::clamp(std::ceil((earliest - now) * 1000.0), 0.0, 60000.0));
        int ready = ::poll(watched.data(), watched.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (m_stopping)
            break;
        if (ready > 0 && watched[0].revents) {
            char drain[64];
            // Emptied before the next turn swaps m_returned: a worker queues its connection first
            // and writes its byte after, so a byte read here belongs to a connection that swap
            // will find.
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }

        now = steadyNow();
        std::vector<Waiting> still;
        still.reserve(room.size());
        for (std::size_t i = 0; i < room.size(); ++i) {
            auto& waiting = room[i];
            short events = ready > 0 ? watched[i + 2].revents : 0;
            if (waiting.writing) {
                int flushed = events ? flush(waiting.connection) : 0;
                // Partial progress does not move the write deadline: a client taking its answer
                // too slowly is cut off.
                if (flushed < 0 || (flushed > 0 && waiting.closeAfter) || (flushed == 0 && now >= waiting.deadline)) {
                    closeWith(waiting, nullptr);
                    continue;
                }
                if (flushed == 0) {
                    still.push_back(std::move(waiting));
                    continue;
                }
                // Answered in full: the connection waits for its next request (which may be there).
                waiting.writing = false;
                waiting.deadline = now + m_options.requestDeadline;
            } else if (events & (POLLIN | POLLHUP | POLLERR)) {
                std::size_t before = waiting.connection.received.size();
                bool open = readAvailable(waiting.connection, readLimit(waiting.connection));
                held += waiting.connection.received.size() - before;
                if (open) {
                    if (!settle(waiting, now))
                        still.push_back(std::move(waiting));
                    continue;
                }
                // The client sends nothing more: a whole head is answered (a body cut short is
                // refused by the worker), anything less is dropped.
                if (completeRequestLength(waiting.connection.received, m_options.headLimit, m_options.bodyLimit, false) <= 0) {
                    closeWith(waiting, nullptr);
                    continue;
                }
                std::lock_guard lock(m_mutex);
                m_readyQueue.push_back(std::move(waiting.connection));
                ++m_busy;
                m_ready.notify_one();
                continue;
            }
            if (!settle(waiting, now))
                still.push_back(std::move(waiting));
        }
        room.swap(still);

        if (ready > 0 && (watched[1].revents & POLLIN)) {
            for (;;) {
                int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0)
                    break;
                int yes = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                // Waiting connections and those with workers count together. At the limit the
                // waiting one with the nearest deadline gives way to the newcomer; with none
                // waiting, the newcomer is closed.
                if (room.size() + busy >= m_options.maximumConnections) {
                    if (room.empty()) {
                        ::close(fd);
                        continue;
                    }
                    auto oldest = std::min_element(room.begin(), room.end(), [](const Waiting& a, const Waiting& b) { return a.deadline < b.deadline; });
                    closeWith(*oldest, nullptr);
                    room.erase(oldest);
                }
                room.push_back(Waiting { Connection { fd, {}, {}, {} }, now + m_options.requestDeadline });
            }
        }
    }

    // Stopping: what has not reached a worker is dropped; answers made go out for a moment more.
    ::close(m_listener);
    m_listener = -1;
    std::vector<Waiting> answers;
    for (auto& waiting : room) {
        if (waiting.writing)
            answers.push_back(std::move(waiting));
        else
            closeWith(waiting, nullptr);
    }
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock the workers' wait uses, so none can check it, miss the notification
        // and sleep on while join() waits.
        m_workersEnd = true;
        for (auto& connection : m_readyQueue)
            ::close(connection.fd);
        m_readyQueue.clear();
    }
    m_ready.notify_all();
    for (auto& worker : m_workers)
        worker.join();
    m_workers.clear();
    {
        // The workers are gone, but may have put back connections while ending; those with an
        // unsent answer join the last sending.
        std::lock_guard lock(m_mutex);
        for (auto& [connection, keep] : m_returned) {
            if (connection.unsent.empty())
                ::close(connection.fd);
            else
                answers.push_back(Waiting { std::move(connection), 0, true, true });
        }
        m_returned.clear();
    }
    finish(answers, steadyNow() + m_options.stopGrace);
    m_running = false;
    return true;
}

// Returns 1 when a request can be served at once, 0 when the connection should go back to the room
// and -1 when the client has ended it with less than a whole head.
int HttpConnections::awaitNextRequest(Connection& connection) const
{
    // A small request only: a longer one is gathered in the room.
    const std::size_t upTo = m_options.headLimit + SmallBody;
    double until = steadyNow() + m_options.keepServingFor;
    for (;;) {
        long length = completeRequestLength(connection.received, m_options.headLimit, m_options.bodyLimit);
        if (length != 0)
            return length > 0 ? 1 : 0; // a head too long is the room's to refuse
        double left = until - steadyNow();
        pollfd watched { connection.fd, POLLIN, 0 };
        if (connection.received.size() >= upTo || left <= 0 || ::poll(&watched, 1, static_cast<int>(std::ceil(left * 1000.0))) <= 0)
            return 0;
        if (!readAvailable(connection, upTo))
            return completeRequestLength(connection.received, m_options.headLimit, m_options.bodyLimit, false) > 0 ? 1 : -1;
    }
}

void HttpConnections::workerLoop()
{
    for (;;) {
        Connection connection;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return !m_readyQueue.empty() || m_workersEnd; });
            if (m_readyQueue.empty())
                return;
            connection = std::move(m_readyQueue.front());
            m_readyQueue.pop_front();
            m_held.push_back(connection.fd);
        }
        bool keep = false;
        for (;;) {
            try {
                keep = m_serve(connection);
            } catch (const std::exception&) {
                keep = false;
            }
            // An answer the connection did not take at once is the room's to finish.
            if (!keep || m_stopping || !connection.unsent.empty())
                break;
            // Other connections waiting for a worker go first: this one goes back to the room (its
            // next request, when there already, joins the queue behind them), so that many busy
            // clients are served in turn instead of a few of them for ever.
            bool othersWait = false;
            {
                std::lock_guard lock(m_mutex);
                othersWait = !m_readyQueue.empty();
            }
            if (othersWait)
                break;
            int next = awaitNextRequest(connection);
            if (next == 0)
                break;
            if (next < 0) {
                keep = false;
                break;
            }
        }
        std::lock_guard lock(m_mutex);
        --m_busy;
        // Taken off the list before the socket is closed: the system may reuse the number, and
        // stop() would then shut down another connection's socket.
        std::erase(m_held, connection.fd);
        keep = keep && !m_workersEnd && !m_stopping;
        // A connection with an unsent answer goes back even when it is to be closed: `keep` false
        // tells run() to close it once sent.
        if (keep || !connection.unsent.empty()) {
            m_returned.push_back({ std::move(connection), keep });
            wake();
        } else {
            m_closer.close(connection.fd);
        }
    }
}

} // namespace standin
