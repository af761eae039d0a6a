#include "standin/HttpFront.h"

#include "standin/ByteBudget.h"
#include "standin/ConnectionWatch.h"
#include "standin/DaemonSettings.h"
#include "standin/FileBody.h"
#include "standin/HttpDate.h"
#include "standin/Server.h"
#include "standin/core/WireDecoding.h"

#include <microhttpd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <netdb.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace standin {

namespace {

// The largest body taken (a news post carries its pictures as Base64 text).
constexpr std::size_t PayloadLimit = 64 * 1024 * 1024;
constexpr unsigned Threads = DaemonSettings::Threads;
// Open files kept for other uses than connections: the database and its log, pictures being
// written, the library's own (a poll set and a wake-up a thread), lingering connections.
constexpr std::size_t OtherFiles = 128 + 2 * Threads;
// The longest request head the stand-in reads: a head longer than this is refused (431; a request
// line this long 414), as is one of more than FieldLimit fields. The front writes these refusals
// itself: the library's memory a connection (DaemonSettings::ConnectionMemory) may hold such a head
// with no room left for the head of an answer. A head longer than that memory the library refuses
// itself (431, or 414 for the line).
constexpr std::size_t HeadLimit = 24 * 1024;
constexpr std::size_t FieldLimit = 100;
// How long a stop lets the calls begun before it end; past it, a change not yet made is refused,
// while every change made is waited for, however long its commit takes.
constexpr double CallBound = 1.0;
// How long the answers made at a stop have to go out, and the connections refused at the stop to
// be read while their clients end (the watch's lingerFor: they end sooner once a client closes).
constexpr double StopGrace = 0.25;
constexpr double StopLinger = 1.0;
// The methods HTTP knows (RFC 9110, RFC 5789); the stand-in serves GET, HEAD and POST of them.
constexpr std::array<std::string_view, 9> KnownMethods = { "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH" };

bool isTokenChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The elements of a comma-separated field value, trimmed and in lower case; empty ones skipped.
void addElements(std::string_view value, std::vector<std::string>& out)
{
    while (!value.empty()) {
        auto comma = value.find(',');
        auto element = trimmed(value.substr(0, comma));
        if (!element.empty())
            out.push_back(lowerCase(element));
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
    }
}

// uri-host [ ":" port ] (RFC 9110 7.2, RFC 3986 3.2.2): an IP literal in brackets, or a name or
// IPv4 address of unreserved characters, sub-delimiters and %-escapes; an "http" host is never empty.
bool isHost(std::string_view value)
{
    std::string_view port;
    if (value.starts_with('[')) {
        auto close = value.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        auto literal = value.substr(1, close - 1);
        if (!std::all_of(literal.begin(), literal.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
        port = value.substr(close + 1);
    } else {
        auto colon = value.find(':');
        auto name = value.substr(0, colon);
        if (name.empty())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            if (c == '%') {
                if (i + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[i + 1])) || !std::isxdigit(static_cast<unsigned char>(name[i + 2])))
                    return false;
                i += 2;
            } else if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("-._~!$&'()*+,;=").find(c) == std::string_view::npos) {
                return false;
            }
        }
        port = colon == std::string_view::npos ? std::string_view() : value.substr(colon);
    }
    if (port.empty())
        return true;
    if (port.front() != ':')
        return false;
    port.remove_prefix(1);
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The target in origin form: an absolute-form target ("http://host/v3/score?x=1", RFC 9112 3.2.2)
// is served as its path and query.
std::string_view originForm(std::string_view target)
{
    if (target.empty() || target.front() == '/')
        return target;
    auto scheme = target.find("://");
    if (scheme == std::string_view::npos || !isToken(target.substr(0, scheme)))
        return target;
    auto path = target.find_first_of("/?", scheme + 3);
    if (path == std::string_view::npos)
        return "/";
    return target[path] == '/' ? target.substr(path) : target;
}

Answer tooLong()
{
    return Answer::failure(413, "请求体大于" + std::to_string(PayloadLimit) + "字节", 413);
}
Answer overBudget()
{
    return Answer::failure(503, "服务繁忙，请稍后再试", 503);
}
Answer lineTooLong()
{
    return Answer::failure(414, "请求行长于" + std::to_string(HeadLimit) + "字节", 414);
}
Answer stopping()
{
    return Answer::failure(503, "服务正在停止，请稍后再试", 503);
}

// The failure the front writes itself for `status`, when no handler runs.
Answer refusalOf(int status)
{
    switch (status) {
    case 408:
        return Answer::failure(408, "请求未在时限内完整到达", 408);
    case 413:
        return tooLong();
    case 503:
        return overBudget();
    default:
        return Answer::failure(status, "请求体未能完整读取", status);
    }
}

// A whole answer as the front writes it on the socket itself (the library can queue none then).
std::string writtenRefusal(int status, const Answer& refusal)
{
    std::string body = refusal.serialise();
    const char* reason = MHD_get_reason_phrase_for(static_cast<unsigned>(status));
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nContent-Type: application/json; charset=utf-8\r\nDate: " + HttpDate::now() + "\r\n\r\n" + body;
}
std::string refusalText(int status)
{
    return writtenRefusal(status, refusalOf(status));
}

// Whether `bytes`, the first a connection sent, cannot begin a request: after the empty lines a
// server skips (RFC 9112 2.2), a request begins with its method, a token, and a space. A TLS
// handshake (0x16 0x03 ...) or a line split by tabs does not; the library would hold the first
// until the request deadline and close the second, both without a word. No verdict (false) while
// the bytes end inside the method.
bool cannotBeginRequest(std::string_view bytes)
{
    while (bytes.starts_with("\r\n") || bytes.starts_with("\n"))
        bytes.remove_prefix(bytes.front() == '\r' ? 2 : 1);
    if (bytes.empty() || (bytes == "\r"))
        return false;
    auto end = std::find_if(bytes.begin(), bytes.end(), [](char c) { return !isTokenChar(c); });
    if (end == bytes.end())
        return false;
    return end == bytes.begin() || *end != ' ';
}

// The bytes of one answer while the library sends them, and the share of the budget they hold.
struct AnswerBytes {
    std::shared_ptr<const std::string> bytes;
    ByteBudget* budget = nullptr;
    std::size_t counted = 0;

    static void release(void* self)
    {
        auto* held = static_cast<AnswerBytes*>(self);
        if (held->budget)
            held->budget->give(held->counted);
        delete held;
    }
};

} // namespace

class HttpFront::Impl {
    struct Request;
    // The requests whose bodies in chunks the calling thread of the library reads (libraryLog).
    static thread_local std::vector<Request*> t_chunkedBodies;
    // The connections of the calling thread of the library's pool, and those of them giving way.
    static thread_local std::size_t t_connections;
    static thread_local std::size_t t_leaving;

public:
    explicit Impl(Server& owner)
        : m_owner(owner)
        , m_budget(owner.options().heldBytes)
        , m_watch(watchOptions(owner.options()), refusalText)
    {
    }
    ~Impl() { stop(); }

    int bind(const std::string& host, int port)
    {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
            return 0;
        int bound = 0;
        for (addrinfo* address = found; address && bound == 0; address = address->ai_next) {
            int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
            if (fd < 0)
                continue;
            int yes = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // A connection is handed over once its first bytes have come (or after DeferAccept
            // seconds without any), so that refuseUnlikeRequest sees them.
            ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &DaemonSettings::DeferAccept, sizeof DaemonSettings::DeferAccept);
            sockaddr_storage name {};
            socklen_t length = sizeof name;
            if (::bind(fd, address->ai_addr, address->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0
                && ::getsockname(fd, reinterpret_cast<sockaddr*>(&name), &length) == 0) {
                m_listener = fd;
                bound = ntohs(name.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&name)->sin6_port : reinterpret_cast<sockaddr_in*>(&name)->sin_port);
            } else {
                ::close(fd);
            }
        }
        ::freeaddrinfo(found);
        return bound;
    }

    bool startThread()
    {
        std::lock_guard lock(m_stateMutex);
        if (m_stopped || m_listener < 0)
            return false;
        // The library gives each thread of its pool an equal share of the connections: the limit is
        // a whole number of shares (a thread a connection at the least), so that every thread's
        // share is the same and known (givesWay).
        std::size_t limit = std::max<std::size_t>(1, std::min(connectionLimit(), m_owner.options().maximumConnections));
        m_threads = static_cast<unsigned>(std::min<std::size_t>(Threads, limit));
        m_share = limit / m_threads;
        m_connectionLimit = m_share * m_threads;
        // poll(), not epoll (MHD_USE_AUTO would pick epoll on Linux): see the map above the callbacks.
        // The library's threads start with SIGPIPE blocked (they inherit this thread's mask, given
        // back after the start), and the library is told so: it then sends files (pictures) with
        // sendfile(), from the file to the socket, where it would otherwise read them through its
        // memory a connection.
        sigset_t pipe;
        sigset_t before;
        ::sigemptyset(&pipe);
        ::sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
        m_daemon = MHD_start_daemon(
            MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC | MHD_USE_ERROR_LOG,
            0, nullptr, nullptr, &Impl::access, this,
            // First, so that no message of the options below goes to the library's own logger.
            MHD_OPTION_EXTERNAL_LOGGER, &Impl::libraryLog, this,
            MHD_OPTION_LISTEN_SOCKET, m_listener,
            MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1,
            MHD_OPTION_THREAD_POOL_SIZE, m_threads,
            MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(m_connectionLimit),
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, DaemonSettings::ConnectionMemory,
            // Deadlines are ConnectionWatch's: the library's own timeout only sees silence.
            MHD_OPTION_CONNECTION_TIMEOUT, 0u,
            MHD_OPTION_URI_LOG_CALLBACK, &Impl::begin, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Impl::completed, this,
            MHD_OPTION_NOTIFY_CONNECTION, &Impl::connectionChanged, this,
            MHD_OPTION_UNESCAPE_CALLBACK, &Impl::keepEscapes, this,
            MHD_OPTION_END);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (!m_daemon)
            return false;
        // The library owns the socket now.
        m_listenFd = m_listener;
        m_listener = -1;
        return true;
    }

    bool listenHere()
    {
        if (!startThread())
            return false;
        std::unique_lock lock(m_stateMutex);
        m_stoppedChanged.wait(lock, [this] { return m_stopped && !m_daemon; });
        return true;
    }

    void stop()
    {
        std::unique_lock lock(m_stateMutex);
        if (m_stopped) {
            m_stoppedChanged.wait(lock, [this] { return !m_daemon; });
            return;
        }
        m_stopped = true;
        if (MHD_Daemon* daemon = m_daemon) {
            lock.unlock();
            // No connection is taken after this, and one tried is refused at once rather than left
            // in the queue of a socket nobody accepts on (shut, not closed: its number stays taken
            // while the library's threads may still hold it); the calls begun are made and answered
            // (endCalls), and the answers made get a moment to go out.
            MHD_socket listener = MHD_quiesce_daemon(daemon);
            if (listener != MHD_INVALID_SOCKET)
                ::shutdown(listener, SHUT_RDWR);
            endCalls();
            auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(StopGrace);
            while (m_inFlight.load() > 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The library closes every connection without a word: a request begun, or waiting in its
            // socket, is answered 503 first, and its connection closed in stages.
            m_watch.refuseWaiting(writtenRefusal(503, stopping()));
            MHD_stop_daemon(daemon);
            if (listener != MHD_INVALID_SOCKET)
                ::close(listener);
            m_watch.awaitLingering(StopLinger);
            lock.lock();
            m_daemon = nullptr;
        } else if (m_listener >= 0) {
            ::close(m_listener);
            m_listener = -1;
        }
        m_stoppedChanged.notify_all();
    }

private:
    // The first part of a stop: a request that comes after it is refused (503, its connection
    // closed), and the calls begun before it (made from whole requests, not yet queued) end. Past
    // CallBound the server refuses every change not yet made (503, nothing made), and the calls
    // still being made are waited for whatever their commits take: a change made is always
    // answered with its outcome, and only while the library still queues answers (once
    // MHD_stop_daemon has begun, 0.9.75's MHD_queue_response returns MHD_YES and queues nothing).
    void endCalls()
    {
        auto ended = [this] { return m_calls == 0; };
        std::unique_lock lock(m_callsMutex);
        m_stopping = true;
        if (m_callsEnded.wait_for(lock, std::chrono::duration<double>(CallBound), ended))
            return;
        lock.unlock();
        m_owner.refuseChanges();
        lock.lock();
        m_callsEnded.wait(lock, ended);
    }

    // A call is about to be made from a whole request: counted until its answer is queued (leaveCall).
    // False once a stop has begun: the request is refused instead.
    bool enterCall()
    {
        std::lock_guard lock(m_callsMutex);
        if (m_stopping)
            return false;
        ++m_calls;
        return true;
    }
    void leaveCall()
    {
        std::lock_guard lock(m_callsMutex);
        if (--m_calls == 0)
            m_callsEnded.notify_all();
    }

public:
    int callsBeingMade()
    {
        std::lock_guard lock(m_callsMutex);
        return m_calls;
    }

private:
    bool isStopping()
    {
        std::lock_guard lock(m_callsMutex);
        return m_stopping;
    }

    // What the front keeps of a connection (the library's socket context): its watch, and the request
    // begun on it whose end the library has not told. 0.9.75 tells no end of a request whose head it
    // refused itself (a head too long for its memory after the line): that request goes with its
    // connection (HttpFrontTest.ARefusedRequestClosesItsConnection "a request line that fills the
    // library's memory" leaks it otherwise).
    struct Link {
        ConnectionWatch::Connection* watched = nullptr;
        Request* request = nullptr;
        bool leaving = false; // it gives way (givesWay) and is not yet closed
    };

    // One request, from its request line to the end of its answer.
    struct Request {
        explicit Request(ByteBudget& bytes)
            : budget(bytes)
        {
        }
        ~Request()
        {
            if (parts)
                MHD_destroy_post_processor(parts);
            budget.give(granted);
            std::erase(t_chunkedBodies, this);
        }
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        ByteBudget& budget;
        Link* link = nullptr; // the connection's
        ConnectionWatch::Connection* connection = nullptr; // its watch
        int fd = -1; // the connection's socket
        std::string target; // as sent, with its query, up to a NUL
        // Where the target begins in the library's read buffer, which holds the request line until
        // the request ends (the check of the line, lineIsWhole).
        const char* targetAt = nullptr;
        bool begun = false; // the head has been checked
        bool answered = false; // an answer is queued, or the request is given up
        bool chunked = false;
        bool closes = false; // the connection ends after the answer
        std::size_t received = 0; // body bytes
        std::size_t granted = 0; // bytes of the budget held for the body
        std::string body; // a form body
        MHD_PostProcessor* parts = nullptr; // a multipart body's reader
        bool partsSeen = false;
        Call call; // a multipart body's fields and files, as they come
    };

    static ConnectionWatch::Options watchOptions(const ServerOptions& options)
    {
        ConnectionWatch::Options out;
        out.requestDeadline = options.requestDeadline;
        out.writeDeadline = options.writeDeadline;
        out.minimumRate = options.minimumRate;
        out.rateWindow = options.rateWindow;
        return out;
    }

    // The most connections the open-file limit leaves room for, once the limit is raised to its hard
    // limit (a connection is one open file).
    static std::size_t connectionLimit()
    {
        rlimit files {};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
            return 256;
        if (files.rlim_cur < files.rlim_max) {
            rlimit raised = files;
            raised.rlim_cur = files.rlim_max;
            if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
                files = raised;
        }
        if (files.rlim_cur == RLIM_INFINITY)
            return std::numeric_limits<std::size_t>::max();
        auto limit = static_cast<std::size_t>(files.rlim_cur);
        return limit > OtherFiles + 16 ? limit - OtherFiles : 16;
    }

    // --- The library's callbacks (its threads) ---
    //
    // What the front does at each callback of libmicrohttpd 0.9.75 (on the library's thread of the
    // connection), and the phase the connection enters in ConnectionWatch:
    // - Connection started (connectionChanged): its send buffer fixed (DaemonSettings), watched
    //   (Idle: the head's deadline runs from here), counted on its thread (givesWay); first bytes
    //   that cannot begin a request answered 400 at once (refuseUnlikeRequest).
    // - URI log (begin), once the request line is parsed: the request's state is made; Head (the
    //   deadline of Idle runs on); a line over HeadLimit refused 414 here, the sending shut.
    // - access, first call, the head whole (beginRequest): a request during a stop refused 503;
    //   the head checked (readHead: the line, the fields, the framing, the method, the Host); a
    //   call its target's token may not make refused 401 (Server::refusalBeforeBody); a refusal
    //   queued with its close, except those of a head over HeadLimit or FieldLimit, which the front
    //   writes itself (the library's memory may leave no room for an answer's head); a body: Body (a
    //   grace, then its average rate).
    // - access with body bytes (takeBody): the body's time earned, its share of the budget taken
    //   as it comes; over PayloadLimit 413, over the budget 503, not in its form 400, each written
    //   by the front (the library queues no answer in the middle of a body), then the connection
    //   given up (MHD_NO) and closed in stages.
    // - access, last call (answer): Answering while the call is made (counted for a stop); its
    //   answer queued (queue: Sending; the budget's share, taken whatever it holds for a change
    //   made; a file sent from its file; "Connection: close" for a refusal, a client that closes,
    //   or a connection that gives way at the limit).
    // - completed: Idle again (the next head's deadline), or 400 written for a body its client
    //   ended short.
    // - connection closed (connectionChanged): forgotten by the watch or kept to linger, and no
    //   longer counted on its thread.
    // - The logger (libraryLog): a chunk's line too long answered 400 instead of the library's 500;
    //   the open-file limit said once; what tells of a client dropped (saysOfAClient); the rest to
    //   the standard error.
    //
    // What the front relies on in 0.9.75, where, and the test row that fails when the library
    // changes:
    // - poll, not epoll (startThread): epoll misses an end of stream that comes with a request's
    //   last bytes; HttpFrontTest.ABodyNotReadInFullIsRefused "a body cut short" (408, not 400).
    // - The request line kept in the read buffer, its parts one separator apart (lineIsWhole):
    //   HttpFrontTest.ARefusedRequestClosesItsConnection "a NUL inside the target".
    // - The head's size (MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE) and the memory a head leaves for
    //   an answer (HeadLimit against DaemonSettings::ConnectionMemory): the same test's rows "a head
    //   that fills the library's memory", and AnAnswerTellsItsDateAndWhetherTheConnectionStays "a
    //   head of 100 fields just under 24 KB".
    // - Fields parsed in place, each value a C string (fieldsAreWhole): "a field value holding NUL".
    // - The logger's words, on the connection's thread: "response code is 500" before its 500 for
    //   a chunk's line ("a chunk extension of 200 KB"), "resource limit" for accept's EMFILE
    //   (OpenFileLimitTest), the messages saysOfAClient drops (none is tested).
    // - A shutdown of the socket wakes the library's thread, which then closes it (ConnectionWatch):
    //   HttpFrontTest.AHeadThatTakesTooLongIsCutOff, SlowClientsTest.ALargeBodyThatTakesTooLongIsCutOff.
    // - Once MHD_stop_daemon has begun, MHD_queue_response says yes and queues nothing (endCalls
    //   waits before it): StoppedFolderTest.AStopAnswersEveryChangeMadeHoweverLongItsCommitTakes.
    // - Each thread of the pool accepts up to its share of the connection limit (givesWay):
    //   HttpBoundsTest.AtTheLimitBusyKeptConnectionsTakeTurnsWithThoseWaiting.
    // - Files are sent with sendfile() where SIGPIPE is blocked for its threads (startThread): no
    //   row; a library that reads them instead sends them through its memory a connection.
    // - The head of its 400 for a malformed "Content-Length" written twice: ABodyNotReadInFullIsRefused
    //   "a length that is no number" and the next three (they fail the day it is written once).
    // Left to the library, as it is: first bytes that come after the deferred accept (a line that
    //   comes in pieces is held to the head's deadline, or closed without a word); the double 400
    //   head above. And the grace of a body sent after "100 Continue" runs from the head's end, so
    //   a stand-in slower than the grace to send its "100 Continue" would cut it.

    static void connectionChanged(void* self, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code)
    {
        auto& impl = *static_cast<Impl*>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            ::setsockopt(info->connect_fd, SOL_SOCKET, SO_SNDBUF, &DaemonSettings::SendBuffer, sizeof DaemonSettings::SendBuffer);
            *socketContext = new Link { impl.m_watch.opened(info->connect_fd) };
            ++t_connections;
            refuseUnlikeRequest(info->connect_fd);
            if (impl.m_watch.count() >= impl.m_connectionLimit)
                impl.sayOnce(impl.m_limitSaid, "kaxolin-standin: " + std::to_string(impl.m_connectionLimit) + " connections are open, as many as the open-file limit leaves room for; new connections wait until some close");
        } else {
            auto* link = static_cast<Link*>(*socketContext);
            *socketContext = nullptr;
            if (!link)
                return;
            --t_connections;
            if (link->leaving) {
                --t_leaving;
                impl.m_leaving.fetch_sub(1);
            }
            if (link->request)
                impl.forget(link->request);
            impl.m_watch.closed(link->watched);
            delete link;
        }
    }

    // A connection just accepted whose first bytes cannot begin a request (a TLS handshake, a line
    // split by tabs) is answered 400 and closed at once: the library calls no callback of the
    // stand-in for bytes without a line end, nor for a line without a space. The listening socket
    // hands a connection over once its first bytes have come (TCP_DEFER_ACCEPT); should they come
    // in pieces, what comes after the accept is the library's (held to the request deadline, or
    // closed without a word). The connection's own thread, before the library reads it.
    static void refuseUnlikeRequest(int fd)
    {
        std::array<char, 256> first {};
        auto got = ::recv(fd, first.data(), first.size(), MSG_PEEK | MSG_DONTWAIT);
        if (got <= 0 || !cannotBeginRequest(std::string_view(first.data(), static_cast<std::size_t>(got))))
            return;
        std::string answer = writtenRefusal(400, Answer::failure(400, "请求行格式不正确", 400));
        ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // What was seen is taken, so that closing does not reset the connection under the answer;
        // the library then reads the end of the stream and closes it.
        [[maybe_unused]] auto taken = ::recv(fd, first.data(), static_cast<std::size_t>(got), MSG_DONTWAIT);
        ::shutdown(fd, SHUT_RDWR);
    }

    // The request line has come: the request's state, kept by the library for the calls below.
    static void* begin(void* self, const char* uri, MHD_Connection* connection)
    {
        auto& impl = *static_cast<Impl*>(self);
        auto* request = new Request(impl.m_budget);
        request->target = uri ? uri : "";
        request->targetAt = uri;
        if (const auto* socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
            request->fd = socket->connect_fd;
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (auto* link = info ? static_cast<Link*>(info->socket_context) : nullptr) {
            if (link->request)
                impl.forget(link->request);
            link->request = request;
            request->link = link;
            request->connection = link->watched;
        }
        if (request->connection && impl.m_watch.enter(request->connection, ConnectionWatch::Phase::Head) && request->target.size() > HeadLimit) {
            // A line this long leaves the library too little memory for the fields that follow,
            // which it may then close on without a word: refused now, and the connection's sending
            // shut, so that nothing the library would write goes out after this answer.
            impl.refuseHere(*request, writtenRefusal(414, lineTooLong()));
            ::shutdown(request->fd, SHUT_WR);
        }
        return request;
    }

    static void completed(void* self, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode code)
    {
        auto& impl = *static_cast<Impl*>(self);
        auto* request = static_cast<Request*>(*requestContext);
        *requestContext = nullptr;
        if (!request)
            return;
        if (request->link)
            request->link->request = nullptr;
        if (request->connection) {
            // A client that ended its sending before its body was whole is told so; the library
            // closes the connection after this.
            if (code == MHD_REQUEST_TERMINATED_CLIENT_ABORT && request->begun && !request->answered)
                impl.m_watch.refuse(request->connection, refusalText(400));
            else
                impl.m_watch.enter(request->connection, ConnectionWatch::Phase::Idle);
        }
        if (request->answered)
            impl.m_inFlight.fetch_sub(1);
        delete request;
    }

    static MHD_Result access(void* self, MHD_Connection* connection, const char*, const char* method, const char* version,
        const char* data, std::size_t* size, void** requestContext)
    {
        auto& impl = *static_cast<Impl*>(self);
        auto* request = static_cast<Request*>(*requestContext);
        if (!request || !request->connection)
            return MHD_NO;
        if (!request->begun) {
            if (!impl.m_watch.enter(request->connection, ConnectionWatch::Phase::Head))
                return MHD_NO; // past its deadline: refused and shut meanwhile
            request->begun = true;
            return impl.beginRequest(connection, *request, method, version);
        }
        if (*size > 0) {
            std::size_t piece = *size;
            *size = 0;
            return impl.takeBody(*request, data, piece);
        }
        return impl.answer(connection, *request, method);
    }

    // The head is whole: refused, answered (a GET or HEAD with a body), or its body is read.
    MHD_Result beginRequest(MHD_Connection* connection, Request& request, const std::string_view method, std::string_view version)
    {
        // Once a stop has begun, a new request (on a connection kept from before) is refused before
        // its body is read.
        if (isStopping())
            return queue(connection, request, stopping(), true);
        Head head = readHead(connection, request, method, version);
        request.closes = head.closes;
        if (head.refusal) {
            // A head over the front's limits may have left the library no room for an answer's head:
            // its refusal is written here.
            int status = head.refusal->httpStatus;
            if (status == 414 || status == 431)
                return refuseHere(request, writtenRefusal(status, *head.refusal));
            return queue(connection, request, std::move(*head.refusal), true, head.allow);
        }
        request.chunked = head.chunked;
        if (head.chunked && method == "POST")
            t_chunkedBodies.push_back(&request);
        bool hasBody = head.chunked || head.length > 0;
        if (!hasBody)
            return MHD_YES;
        if (method == "GET" || method == "HEAD") {
            // Its body is not read: the connection ends after the answer, so that what follows is
            // not taken for the next request.
            m_watch.closing(request.connection);
            return answer(connection, request, method);
        }
        if (head.length > PayloadLimit)
            return queue(connection, request, tooLong(), true);
        // A call its sender may not make is refused before its body is read (its token, given in
        // the target, wins over any in the body).
        if (auto refused = m_owner.refusalBeforeBody(callOf(request.target, method)))
            return queue(connection, request, std::move(*refused), true);
        if (head.multipart) {
            request.parts = MHD_create_post_processor(connection, 64 * 1024, &Impl::part, &request);
            if (!request.parts)
                return queue(connection, request, Answer::failure(400, "multipart请求体缺少boundary", 400), true);
        }
        // The body's time begins: a grace, then its rate (ConnectionWatch).
        if (!m_watch.enter(request.connection, ConnectionWatch::Phase::Body))
            return MHD_NO;
        return MHD_YES;
    }

    // A piece of the body: kept (a form) or read into fields and files (multipart). A body over the
    // limit or the budget, or one not in the form it claims, is refused at once; the library can
    // queue no answer in the middle of a body, so the refusal is written here and the connection
    // closed.
    MHD_Result takeBody(Request& request, const char* data, std::size_t size)
    {
        // What came earns the body its time; a connection ended meanwhile is given up.
        if (!m_watch.received(request.connection, size))
            return MHD_NO;
        if (request.answered)
            return MHD_YES;
        // The budget counts the bytes that came, as they come.
        request.received += size;
        if (request.received > PayloadLimit)
            return refuseMidBody(request, 413);
        std::size_t share = shareOf(request.parts != nullptr, size);
        if (!m_budget.take(share, shareOf(request.parts != nullptr, request.received)))
            return refuseMidBody(request, 503);
        request.granted += share;
        if (request.parts) {
            if (MHD_post_process(request.parts, data, size) == MHD_NO)
                return refuseMidBody(request, 400);
        } else {
            request.body.append(data, size);
        }
        return MHD_YES;
    }

    // Writes the refusal of a body in the middle of it (the library queues no answer then); the
    // library then closes the connection.
    MHD_Result refuseMidBody(Request& request, int status) { return refuseHere(request, refusalText(status)); }

    // A request whose end the library never told, with its connection.
    void forget(Request* request)
    {
        if (request->answered)
            m_inFlight.fetch_sub(1);
        delete request;
    }

    // Writes `refusal` (head and body) on the request's connection, which the library then closes
    // (in stages), when the library cannot queue it.
    MHD_Result refuseHere(Request& request, const std::string& refusal)
    {
        request.answered = true;
        m_inFlight.fetch_add(1);
        m_watch.refuse(request.connection, refusal);
        return MHD_NO;
    }

    // The call a target names, as far as its target tells (its operation and query).
    static Call callOf(std::string_view target, std::string_view method)
    {
        Call call;
        call.httpMethod = std::string(method);
        core::WireDecoding::decodeTarget(originForm(target), call);
        return call;
    }

    // The budget a piece of a body takes: a form is held twice at its peak, as sent and as the
    // parameters decoded from it; a multipart body once, read into fields and files as it comes.
    static std::size_t shareOf(bool multipart, std::size_t bytes) { return multipart ? bytes : 2 * bytes; }

    static MHD_Result part(void* self, MHD_ValueKind, const char* key, const char* filename, const char* contentType, const char*, const char* data,
        std::uint64_t offset, std::size_t size)
    {
        auto& request = *static_cast<Request*>(self);
        request.partsSeen = true;
        std::string name = key ? key : "";
        if (filename) {
            auto& files = request.call.files;
            if (offset == 0 || files.empty() || files.back().name != name)
                files.push_back(UploadedFile { name, filename, contentType ? contentType : "", {} });
            files.back().content.append(data, size);
        } else {
            auto& value = request.call.params[name];
            if (offset == 0)
                value.clear();
            value.append(data, size);
        }
        return MHD_YES;
    }

    // The request is whole: its call is made and answered.
    MHD_Result answer(MHD_Connection* connection, Request& request, std::string_view method)
    {
        Call call = std::move(request.call);
        if (request.parts) {
            // The library tells whether the parts ended as the form requires; it takes a body of no
            // part at all (only what may precede the first) for an empty one, which the form is not.
            bool whole = MHD_destroy_post_processor(request.parts) == MHD_YES && request.partsSeen;
            request.parts = nullptr;
            if (!whole)
                return queue(connection, request, Answer::failure(400, "请求体未能完整读取", 400), true);
        } else if (!request.body.empty()) {
            core::WireDecoding::decodeForm(request.body, call.params);
            std::string().swap(request.body);
        }
        if (!m_watch.enter(request.connection, ConnectionWatch::Phase::Answering))
            return MHD_NO;
        call.httpMethod = std::string(method);
        for (const char* name : { "X-APP-TYPE", "X-APP-VERSION", "X-DEVICE-ID" }) {
            if (const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name))
                call.headers[name] = value;
        }
        core::WireDecoding::decodeTarget(originForm(request.target), call);
        if (!enterCall())
            return queue(connection, request, stopping(), true);
        MHD_Result queued = queue(connection, request, m_owner.dispatch(std::move(call)), false);
        leaveCall();
        return queued;
    }

    // Queues `answer`; `closes` ends the connection after it (a refusal). The answer of a change
    // (Answer::ofChange) is taken whatever the budget holds: the client would make the change again;
    // another that does not fit is refused.
    MHD_Result queue(MHD_Connection* connection, Request& request, Answer answer, bool closes, const std::string& allow = {})
    {
        if (request.answered)
            return MHD_NO;
        request.answered = true;
        m_inFlight.fetch_add(1);
        std::shared_ptr<const std::string> bytes;
        std::string contentType = "application/json; charset=utf-8";
        bool gzip = false;
        int status = answer.httpStatus;
        if (answer.kind == Answer::Kind::Raw) {
            contentType = answer.contentType;
            const char* accepted = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING);
            gzip = answer.gzipBody && accepted && std::string_view(accepted).find("gzip") != std::string_view::npos;
            bytes = std::move(gzip ? answer.gzipBody : answer.body);
        }
        MHD_Response* response = nullptr;
        std::size_t size = 0;
        if (answer.file) {
            // Sent by the library from the file (through the system, where SIGPIPE is blocked:
            // startThread): nothing held, nothing counted.
            size = answer.file->size();
            int fd = ::fcntl(answer.file->fd(), F_DUPFD_CLOEXEC, 0);
            response = fd < 0 ? nullptr : MHD_create_response_from_fd64(size, fd);
            if (!response && fd >= 0)
                ::close(fd);
        } else {
            if (!bytes)
                bytes = std::make_shared<const std::string>(answer.kind == Answer::Kind::Raw ? std::string() : answer.serialise());
            // Bytes only this answer holds count against the budget; kept ones are there anyway.
            std::size_t counted = bytes.use_count() == 1 ? bytes->size() : 0;
            if (counted > 0 && answer.ofChange) {
                m_budget.add(counted);
            } else if (counted > 0 && !m_budget.take(counted, counted)) {
                Answer refused = overBudget();
                bytes = std::make_shared<const std::string>(refused.serialise());
                status = refused.httpStatus;
                contentType = "application/json; charset=utf-8";
                gzip = false;
                closes = true;
                counted = 0;
            }
            size = bytes->size();
            auto* held = new AnswerBytes { bytes, &m_budget, counted };
            response = MHD_create_response_from_buffer_with_free_callback_cls(size, const_cast<char*>(bytes->data()), &AnswerBytes::release, held);
            if (!response)
                AnswerBytes::release(held);
        }
        if (!response)
            return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType.c_str());
        if (gzip) {
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip");
            MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, MHD_HTTP_HEADER_ACCEPT_ENCODING);
        }
        if (!allow.empty())
            MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow.c_str());
        // A refusal comes before the request was read whole: its connection is closed in stages.
        if (closes)
            m_watch.closing(request.connection);
        if (closes || request.closes || !m_owner.options().keepAlive || givesWay(request.link))
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        else
            MHD_add_response_header(response, "Keep-Alive", m_keepAlive.c_str());
        m_watch.sending(request.connection, size);
        MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
        MHD_destroy_response(response);
        return queued;
    }

    // What the head says, and the refusal it earns.
    struct Head {
        std::optional<Answer> refusal;
        std::string allow; // with a 405
        bool closes = false; // the client ends the connection after this request
        bool chunked = false;
        bool multipart = false;
        std::uint64_t length = 0; // a declared "Content-Length"
    };

    // One field of the head as the library parsed it.
    struct Field {
        std::string_view name;
        std::string_view value;
    };

    Head readHead(MHD_Connection* connection, const Request& request, std::string_view method, std::string_view version) const
    {
        std::string_view target = request.target;
        Head head;
        std::vector<Field> fields;
        MHD_get_connection_values_n(
            connection, MHD_HEADER_KIND,
            [](void* out, MHD_ValueKind, const char* key, std::size_t keySize, const char* value, std::size_t valueSize) {
                static_cast<std::vector<Field>*>(out)->push_back(Field { { key, keySize }, { value, valueSize } });
                return MHD_YES;
            },
            &fields);
        auto refuse = [&head](int status, std::string problem) {
            if (!head.refusal)
                head.refusal = Answer::failure(status, std::move(problem), status);
        };
        // The head's size first: what is over it may leave the library no room for an answer.
        if (const auto* size = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE)) {
            auto line = reinterpret_cast<std::uintptr_t>(version.data()) + version.size() - reinterpret_cast<std::uintptr_t>(method.data());
            if (line > HeadLimit)
                head.refusal = lineTooLong();
            else if (size->header_size > HeadLimit)
                refuse(431, "请求头长于" + std::to_string(HeadLimit) + "字节");
        }
        if (fields.size() > FieldLimit)
            refuse(431, "请求头字段多于" + std::to_string(FieldLimit) + "个");
        if (!lineIsWhole(method, request.targetAt, target, version))
            refuse(400, "请求行格式不正确");
        bool http10 = version == "HTTP/1.0";
        int hosts = 0;
        bool hostsValid = true;
        int lengths = 0;
        bool hasCoding = false;
        std::vector<std::string> codings;
        std::vector<std::string> options;
        std::string contentType;
        for (const auto& field : fields) {
            if (!isToken(field.name)) {
                refuse(400, "请求头字段格式不正确");
                continue;
            }
            if (field.value.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) {
                refuse(400, "请求头字段值含有控制字符");
                continue;
            }
            std::string name = lowerCase(field.name);
            std::string_view value = trimmed(field.value);
            if (name == "host") {
                ++hosts;
                hostsValid = hostsValid && isHost(value);
            } else if (name == "content-length") {
                ++lengths;
                bool digits = !value.empty() && value.size() <= 12 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (!digits)
                    refuse(400, "Content-Length须为一个整数");
                else
                    head.length = std::stoull(std::string(value));
            } else if (name == "transfer-encoding") {
                hasCoding = true;
                addElements(value, codings);
            } else if (name == "connection") {
                addElements(value, options);
            } else if (name == "content-type") {
                contentType = lowerCase(value);
            }
        }
        if (!head.refusal && !fieldsAreWhole(connection, method, version, fields))
            refuse(400, "请求头字段值含有控制字符或折行");
        auto hasOption = [&](std::string_view option) { return std::find(options.begin(), options.end(), option) != options.end(); };
        head.closes = hasOption("close") || (http10 && !hasOption("keep-alive"));
        if (lengths > 1)
            refuse(400, "请求只能带一个Content-Length");
        if (hasCoding) {
            // The length of a body in chunks cannot be trusted when a length is given too, nor when
            // chunks are not the last coding (RFC 9112 6.1, 6.3).
            if (http10)
                refuse(400, "HTTP/1.0请求不能带Transfer-Encoding");
            else if (lengths > 0)
                refuse(400, "请求不能同时带Content-Length与Transfer-Encoding");
            else if (!std::all_of(codings.begin(), codings.end(), [](const std::string& coding) { return isToken(coding); }))
                refuse(400, "Transfer-Encoding格式不正确");
            else if (codings.empty() || codings.back() != "chunked" || std::count(codings.begin(), codings.end(), "chunked") > 1)
                refuse(400, "Transfer-Encoding须以chunked结尾且只含一次chunked");
            else if (codings.size() > 1)
                refuse(501, "不支持的传输编码：" + codings.front());
            head.chunked = true;
        }
        if (hosts == 0 && !http10)
            refuse(400, "请求缺少Host");
        else if (hosts > 1)
            refuse(400, "请求只能带一个Host");
        else if (!hostsValid)
            refuse(400, "Host格式不正确");
        head.multipart = contentType.starts_with("multipart/form-data");
        bool declaresBody = head.chunked || head.length > 0;
        // A GET or HEAD that declares a body is answered without reading it: the connection ends.
        if ((method == "GET" || method == "HEAD") && declaresBody)
            head.closes = true;
        if (head.refusal)
            return head;
        if (std::find(KnownMethods.begin(), KnownMethods.end(), method) == KnownMethods.end()) {
            refuse(501, "不支持的请求方法：" + std::string(method));
        } else if (method != "GET" && method != "HEAD" && method != "POST") {
            Call call;
            call.httpMethod = std::string(method);
            core::WireDecoding::decodeTarget(originForm(target), call);
            head.allow = allowedMethods(call);
            // An unknown address runs no handler: its answer is the 404 a GET of it gets.
            head.refusal = head.allow.empty() ? m_owner.dispatch(std::move(call)) : Answer::failure(405, "该地址不支持" + std::string(method) + "请求", 405);
        }
        return head;
    }

    // Whether the request line is one HTTP allows (RFC 9112 3): a method that is a token, one space,
    // a target of visible ASCII, one space and "HTTP/" with a version. The library (0.9.75) takes the
    // line apart in its read buffer where it finds spaces, each separator made a NUL: it skips spaces
    // before the target, takes the version from after the last space (so spaces inside the target
    // stay in it), and a NUL inside the method or the target ends it there without a word ("GET\0
    // /v3/score" and "GET /v3/score\0/../x" were served as "/v3/score"). So the line is whole when
    // the method, the target as given at its start (MHD_OPTION_URI_LOG_CALLBACK, before the query
    // is cut) and the version lie end to end one separator apart; a tab, a NUL or a second space
    // between or within them leaves a gap or a byte that is not visible. A library that keeps the
    // line otherwise has every request refused here (every test that makes a call fails), or, were
    // it to keep it whole but elsewhere, lets HttpFrontTest.ARefusedRequestClosesItsConnection's
    // rows "a NUL after the method" and "a NUL inside the target" through.
    static bool lineIsWhole(std::string_view method, const char* targetAt, std::string_view target, std::string_view version)
    {
        auto address = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
        bool adjoining = targetAt && address(targetAt) == address(method.data()) + method.size() + 1
            && address(version.data()) == address(targetAt) + target.size() + 1;
        bool visible = !target.empty() && std::all_of(target.begin(), target.end(), [](char c) { return c > ' ' && c < '\x7f'; });
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        bool versioned = version.size() == 8 && version.starts_with("HTTP/") && digit(version[5]) && version[6] == '.' && digit(version[7]);
        return isToken(method) && adjoining && visible && versioned;
    }

    // Whether the fields the library parsed are the whole head. 0.9.75 gives no way to see a head as
    // sent: it parses the head in its read buffer (private, reached here through the method's
    // pointer and MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE), each field "name:value" up to its line's
    // end, and hands out each value as a C string, so a NUL inside a value hides the rest of its line
    // (a proxy in front may read the field otherwise); a folded line is joined elsewhere. So each
    // field must begin where the line before ended, its value where its name's colon and blanks end,
    // and the last line end where the head does. Where the library keeps the head otherwise, nothing
    // is refused here: HttpFrontTest.ARefusedRequestClosesItsConnection's row "a field value holding
    // NUL" then fails (the library's value cut at the NUL, served 200).
    static bool fieldsAreWhole(MHD_Connection* connection, std::string_view method, std::string_view version, const std::vector<Field>& fields)
    {
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        if (!info || fields.empty())
            return true;
        const char* begin = method.data();
        const char* end = begin + info->header_size;
        const char* at = version.data() + version.size();
        auto within = [&](const char* p) { return p >= begin && p <= end; };
        if (!within(at) || !within(fields.front().name.data()))
            return true; // not the layout this check knows
        // The end of a line: one or two NULs where its LF (and CR) were.
        auto lineEnd = [&](const char* p) {
            int nuls = 0;
            while (p < end && *p == '\0' && nuls < 2) {
                ++p;
                ++nuls;
            }
            return nuls > 0 ? p : nullptr;
        };
        at = lineEnd(at);
        for (const auto& field : fields) {
            if (!at || field.name.data() != at)
                return false;
            at += field.name.size();
            if (at >= end || *at != '\0')
                return false;
            ++at;
            while (at < end && (*at == ' ' || *at == '\t'))
                ++at;
            if (field.value.data() != at)
                return false;
            at = lineEnd(at + field.value.size());
        }
        return at && lineEnd(at) == end;
    }

    // The methods the call's address is served with: "GET, HEAD, POST" for an operation, "GET,
    // HEAD" for a resource (a picture, a page); empty for an unknown address.
    std::string allowedMethods(const Call& call) const
    {
        const auto& operations = m_owner.operations();
        if (!call.version.empty())
            return operations.find(call.version, call.path) ? "GET, HEAD, POST" : "";
        return operations.findResource(call.path).first ? "GET, HEAD" : "";
    }

    // Whether the connection gives way after this answer (closes, between requests, never in the
    // middle of one) so that one waiting to be taken gets its place: busy kept-alive connections
    // take turns with those waiting rather than hold every place. 0.9.75 counts connections by the
    // thread of its pool (each has an equal share of the limit, and one at its share stops
    // accepting while the others accept on), so a connection gives way when its own thread is at
    // its share with those already leaving it counted, and while more connections wait in the
    // listening socket's queue than are leaving on all threads. The connection's own thread.
    bool givesWay(Link* link)
    {
        if (!link || t_connections < m_share + t_leaving)
            return false;
        // A listening socket's tcpi_unacked is the number of connections in its queue.
        tcp_info info {};
        socklen_t length = sizeof info;
        int listener = m_listenFd.load();
        if (listener < 0 || ::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || info.tcpi_unacked <= m_leaving.load())
            return false;
        link->leaving = true;
        ++t_leaving;
        m_leaving.fetch_add(1);
        return true;
    }

    // The library decodes no escape of the target: the stand-in decodes targets itself.
    static std::size_t keepEscapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }

    // What the library logs (on its threads). Its open-file limit (accept failing with EMFILE or
    // ENFILE: "resource limit" in 0.9.75's words) is the limit connectionChanged says when the count
    // reaches it: one line in all, whichever path says it first (m_limitSaid). Anything else goes to
    // the standard error, a line each, unless the server is quiet.
    static void libraryLog(void* self, const char* format, va_list arguments)
    {
        auto& impl = *static_cast<Impl*>(self);
        std::array<char, 512> text {};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        std::string_view said(text.data());
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' '))
            said.remove_suffix(1);
        if (said.find("response code is 500") != std::string_view::npos && t_chunkedBodies.size() == 1) {
            // 0.9.75 answers 500 ("Please ask the developer...") when a chunk's line (its size and
            // extensions) does not fit in its memory; it says so here, on the connection's thread,
            // before it queues that answer. The one body in chunks this thread reads is the one: it
            // is refused with 400 instead, and its sending shut, so that the library's 500 is not
            // written after it. Were two being read on this thread, which one it is is not known
            // and the library's answer goes out.
            Request& request = *t_chunkedBodies.front();
            if (!request.answered && request.connection) {
                impl.refuseMidBody(request, 400);
                ::shutdown(request.fd, SHUT_WR);
            }
        } else if (said.find("resource limit") != std::string_view::npos) {
            rlimit files {};
            ::getrlimit(RLIMIT_NOFILE, &files);
            impl.sayOnce(impl.m_limitSaid, "kaxolin-standin: the open-file limit (" + std::to_string(files.rlim_cur) + ") is reached at " + std::to_string(impl.m_watch.count()) + " connections; new connections wait until some close");
        } else if (!said.empty() && !saysOfAClient(said) && !impl.m_owner.options().quiet) {
            std::string line = "kaxolin-standin: " + std::string(said) + "\n";
            std::fputs(line.c_str(), stderr);
        }
    }

    // Whether a message of the library (0.9.75's words) tells of what a client did, or of a
    // connection the front gave up on purpose, rather than of something wrong with the stand-in:
    // those are not passed on (hostile clients made hundreds a run, a stop twenty).
    static bool saysOfAClient(std::string_view said)
    {
        static constexpr std::array<std::string_view, 17> OfClients = {
            "Connection socket is closed when reading request",
            "Socket has been disconnected when reading request",
            "Connection was closed by remote side",
            "Error processing request (HTTP response code is", // a request the library refuses
            "Application reported internal error", // the front gave the connection up (MHD_NO)
            "Failed to send", // the client went
            "Failed to push the data",
            "Too late to send an error response",
            "Too late for error response",
            "Failed to parse `Content-Length'",
            "Too large value of 'Content-Length'",
            "Received HTTP/1.1 request without `Host'",
            "Not enough memory in pool to allocate header record", // a head too long, answered 431
            "Not enough memory in pool to parse cookies",
            "Processing thread terminating", // a stop closing the connections
            "Server reached connection limit", // said once, with the open-file limit
            "Error accepting connection: Software caused connection abort", // gone before it was taken
        };
        return std::any_of(OfClients.begin(), OfClients.end(), [&](std::string_view start) { return said.starts_with(start); });
    }

    void sayOnce(std::once_flag& flag, const std::string& line)
    {
        std::call_once(flag, [&] { m_owner.say(line); });
    }

    Server& m_owner;
    ByteBudget m_budget;
    ConnectionWatch m_watch;
    const std::string m_keepAlive = "timeout=" + std::to_string(static_cast<long>(std::max(1.0, m_owner.options().requestDeadline)));
    std::size_t m_connectionLimit = 0;
    unsigned m_threads = Threads; // of the library's pool
    std::size_t m_share = 0; // the connections each thread of the pool takes
    // Connections given way (givesWay) and not yet closed, on all threads.
    std::atomic<std::size_t> m_leaving = 0;
    // The listening socket once the library has it (the connections waiting to be taken are read
    // from it).
    std::atomic<int> m_listenFd = -1;
    std::once_flag m_limitSaid; // the connection limit said, by either path
    // Requests answered whose answers have not ended (the grace at a stop waits for them).
    std::atomic<int> m_inFlight = 0;
    std::mutex m_callsMutex;
    std::condition_variable m_callsEnded;
    int m_calls = 0; // calls being made (enterCall), guarded by m_callsMutex
    bool m_stopping = false; // a stop has begun, guarded by m_callsMutex
    std::mutex m_stateMutex;
    std::condition_variable m_stoppedChanged;
    MHD_Daemon* m_daemon = nullptr; // guarded by m_stateMutex, as are the two below
    int m_listener = -1;
    bool m_stopped = false;
};

thread_local std::vector<HttpFront::Impl::Request*> HttpFront::Impl::t_chunkedBodies;
thread_local std::size_t HttpFront::Impl::t_connections = 0;
thread_local std::size_t HttpFront::Impl::t_leaving = 0;

HttpFront::HttpFront(Server& server)
    : m_impl(std::make_unique<Impl>(server))
{
}

HttpFront::~HttpFront() = default;

int HttpFront::bind(const std::string& host, int port)
{
    return m_impl->bind(host, port);
}

bool HttpFront::startThread()
{
    return m_impl->startThread();
}

bool HttpFront::listenHere()
{
    return m_impl->listenHere();
}

void HttpFront::stop()
{
    m_impl->stop();
}

int HttpFront::callsBeingMade() const
{
    return m_impl->callsBeingMade();
}

} // namespace standin
