// Normal clients against the stand-in over loopback while other clients misbehave beside them, one
// case after another. In each, 50 normal clients (cpp-httplib, keep-alive, every call bounded by a
// 10 s timeout) call back to back: the live feed and the day's matches. The cases:
// - slow: 60 clients send a request's body a byte a second, a third of them in chunks, a third
//   after "Expect: 100-continue" and a third with a declared length (64 KB each), and 40 ask for
//   the day's matches (16 at once, some 70 KB an answer) and never read (a 4 KB receive buffer).
//   Each is opened again once the stand-in has let it go. Counts the senders cut off with 408 and
//   when (their head goes with the connection's opening; from its end the body has the request
//   deadline's grace, then falls below the least rate at once), and those cut off otherwise.
// - bodies: 40 clients send 60 MB form bodies (a feedback) at full speed, each on a new
//   connection once its answer has come or its connection ended. Counts their answers by status.
// - picture: a 4 MB picture a user uploaded, served from its file in the stand-in's data folder
//   (as the executable serves it), asked for by 400 clients at a time in two runs one after the
//   other. First slow readers, the clients an app on a poor network makes: each reads its answer
//   at 2-8 KB/s (paced, the default receive buffer), and asks again a second after it ended (read
//   whole, refused, or cut off by the stand-in for reading below its least rate); this run says
//   whether slow readers starve normal calls. Then non-readers, which take nothing (a 4 KB receive
//   buffer), each opened again once the stand-in has let it go: the bytes left queued in the
//   system. Both are kept, as they hold the stand-in in different ways: a slow reader for as long
//   as its rate lasts, with each new ask a new answer to make; a non-reader until its write
//   deadline, with a full send buffer. Counts the readers' asks and how their answers ended; and
//   in both runs the system's TCP memory at its peak (/proc/net/sockstat), the sockets orphaned
//   (closed, their bytes still queued) at their peak, and the times the system came under TCP
//   memory pressure (TcpExt TCPMemoryPressures in /proc/net/netstat, before and after: the whole
//   machine's count).
// - idle: the kaxolin-standin executable beside the benchmarks' folder, under an open-file limit
//   of 1024, with 1,100 connections open to it that say nothing; its processor time over three
//   seconds, then one normal call made behind them (answered, or refused with 503).
// - uploads: the kaxolin-standin executable, fresh for each series, sent big bodies one at a time
//   (each whole, its answer read before the next): 40 feedback forms of 5 MB, 24 pictures of 5 MB
//   refused with 401 once read (/v1/user/profile_photo with a token no one has in the body; one in
//   the target is refused at the head, the body never read), 40 feedback forms of
//   20 MB. Its resident memory (VmRSS of /proc/PID/status) as the series goes, and after 1.5 s idle.
// For the first three (a stand-in made in-process: memory only for slow and bodies, a data folder
// of its own for picture; the answer cache on, its clock at an evening with matches being played;
// each of picture's two runs on its own) it prints the calls, errors (no answer, a timeout, any
// status but 200), median, p99 and max latency of the normal calls, and the process's resident
// memory before the case and at its peak (sampled every 50 ms; the clients' share is small: their
// threads and buffers, no body is held whole).
//
// Goals: in every case (each of picture's runs) 0 errors and p99 under 1 s; slow: every sender cut
// off with 408 at its deadline; bodies and picture: resident memory under 400 MB; picture: no TCP
// memory pressure; idle: a normal call answered (or 503) and the stand-in under 5 % of a
// processor; uploads: resident memory under 200 MB once idle after each series (HeapPolicy gives
// big bodies' memory back to the system).
//
// The picture figures of the three paragraphs below are of the non-readers alone, on a stand-in
// with no data folder (the picture held in memory, its bytes shared by every answer).
//
// Measured 2026-12-17 (release preset, the defaults; 8 cores shared with other engineers' builds),
// two runs, the first a case at a time (load average 39-67), the second all cases in one (10-28):
// - slow: 0 errors, p99 6.0 / 5.0 ms (max 559 / 1215 ms); 216 / 192 senders cut off, every one
//   with 408, a third of each framing, 5.00-5.18 s after their connections opened.
// - bodies: 0 errors, p99 5.8 / 8.8 ms; resident memory at its peak 142 / 234 MB (105 MB before
//   the second: the slow case's); the bodies 503 609 / 1020 times, 408 3 / 0 times (a body at
//   full speed not whole within 5 s on the busy machine), read whole 0 / 6 times (200: refused by
//   the service as too long).
// - picture: 0 errors, p99 12.3 / 7.7 ms; resident memory at its peak 130 / 159 MB.
// - idle: 0.00 % of a processor over 3 s in both; the normal call answered (200) after 1.3 /
//   1.5 s; "832 connections are open, as many as the open-file limit leaves room for" said once.
// Every goal met.
// Measured 2026-12-18, with deadlines that judge only the client, a send buffer fixed at 128 KB and
// non-readers reset (release objects; load average 62-92 from other builds):
// - slow: 0 errors, p99 6.6 ms; 192 senders cut off, every one with 408, a third of each framing,
//   5.00-5.64 s after their connections opened (the head goes at once, the body's grace is 5 s).
// - bodies: 0 errors, p99 10.4 ms (the front before, the same minute: 6.1 ms); peak 186 MB; the
//   bodies 503 978 times, read whole 2 times, 408 never (the front before: 408 twice).
// - picture: 0 errors, p99 11.9 / 13.5 ms (two runs); peak 119 / 143 MB; the system's TCP memory
//   at its peak 109 / 108 MB, orphaned sockets at most 3 / 1, times under memory pressure 0 / 0
//   (the front before left 232 orphans of about 3 MB each, and the system under pressure).
// - idle: 0.00 % of a processor; the normal call answered (200) after 1.37 s; said once.
// Every goal met.
//
// Measured 2026-12-18 with HeapPolicy (same preset and machine; all cases in one run, load average
// 67-83): slow: 0 errors, p99 5.3 ms, 192 senders cut off with 408, 64 of each framing, 5.00-5.15 s
// after their connections opened; bodies: 0 errors, p99 12.5 ms, resident memory 95 MB before and
// 219 MB at its peak; picture: 0 errors, p99 18.7 ms, 112 MB before, peak 133 MB; idle: 0.00 % of a
// processor, the call answered (200) after 1.30 s, the limit said once; uploads, resident memory
// once idle: 19 MB after the 5 MB forms, 59 MB after the refused pictures, 19 MB after the 20 MB
// forms (without HeapPolicy, the executable as glibc sets it: 258, 289 and 1,759 MB, NOT MET).
// Every goal met.
//
// The heap's settings with --case uploads, measured 2026-12-18 (release preset; 8 cores shared
// with other engineers' builds, load average 60-80; the executable, fresh for each series, bodies
// sent one at a time; its resident memory 1.5 s after the last):
//
//   glibc as it is           5 MB forms x40 258 MB, 5 MB refused pictures x24 289 MB, 20 MB forms x40 1,759 MB
//   HeapPolicy               19 MB, 59-63 MB, 19 MB
// and the other ways, the same series sent by a trial client (glibc as it is there: 368, 277 and
// 1,699 MB), each instead of HeapPolicy:
//   M_ARENA_MAX 2 instead    33 MB, 31 MB, 78 MB (two arenas keep the largest bodies they held)
//   M_ARENA_MAX 4 instead    63 MB, 44 MB, 178 MB
//   malloc_trim(0) instead, when a request of 1 MB or more ended: 158 MB, 249 MB, 618 MB
//
// HeapPolicy's price: a big body's pages are touched anew each time rather than reused. The
// stand-in's processor time a 20 MB form (12 in a row from the trial client, two alternating
// rounds): 556-578 ms against 416-451 ms as glibc is, 328-334 ms with two arenas (whose pages are
// reused). Purchases and the live feed showed no change beyond the machine's noise
// (bench_standin_purchase's comment has the figures).
//
// Measured 2026-12-18, the picture sent from its file (release preset, 8 cores, load 4-36 from the
// cases before): slow: 0 errors, p99 1.4 ms, 192 senders cut off with 408, 64 of each framing, 5.00-5.03
// s after their connections opened; bodies: 0 errors, p99 9.8 ms, 829 bodies refused with 503;
// picture, slow readers: 0 errors, p99 1.6 ms (4.3 ms in a run of the case alone), 457 asks, the
// readers at 4.9 KB/s cut off after 17.9 s (below the least rate), none refused (the front before,
// reading the whole file for each ask: 2,449 of 2,745 asks refused with 503 and the goal NOT MET);
// non-readers: 0 errors, p99 1.5 ms; idle: 2.33 % of a processor, the call answered (200) after
// 2.55 s, the limit said once; uploads (the refused pictures' token then in the body), resident
// memory once idle: 22 MB, 45 MB, 24 MB. Every goal met.
//
// Usage:
//   bench_standin_slow [--case slow|bodies|picture|idle|uploads] [--seconds S] [--callers N]
//       every case by default, 20 s each with 50 callers.
#include "standin/Clock.h"
#include "standin/HeapPolicy.h"
#include "standin/Server.h"
#include "standin/Services.h"

#include "bench/SideBySide.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;

// 2026-12-12 21:00 in the service's time zone (UTC+8): the evening's matches are being played.
constexpr double Evening = 1797080400 + 13 * 3600;
constexpr std::size_t BigBody = 60 * 1024 * 1024;
constexpr std::size_t PictureBytes = 4 * 1024 * 1024;
constexpr int IdleOpenFiles = 1024;

struct Options {
    std::string only; // one case, or every case
    double seconds = 20;
    int callers = 50;
    int senders = 60;
    int nonReaders = 40;
    int bodySenders = 40;
    int pictureReaders = 400;
    int idle = 1100;
};

double secondsSince(Steady::time_point start)
{
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// A raw loopback connection that misbehaves: sends what it likes, reads only when asked.
class RawConnection {
public:
    RawConnection(int port, int receiveBuffer)
        : m_opened(Steady::now())
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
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
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int fd() const { return m_fd; }
    // Sends what the connection takes at once; false when it is broken.
    bool send(std::string_view bytes)
    {
        return m_fd >= 0 && (::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 || errno == EAGAIN);
    }
    // Sends all of `bytes`, waiting while the server takes them; false when the connection broke.
    bool sendAll(std::string_view bytes)
    {
        while (m_fd >= 0 && !bytes.empty()) {
            auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return m_fd >= 0;
    }
    // Reads what has come without waiting; false once the server has closed (or reset) it.
    bool readSome()
    {
        char buffer[4096];
        while (m_fd >= 0) {
            auto got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        }
        return false;
    }
    // The status of the final answer received (what follows any "100 Continue"); 0 for none yet.
    int finalStatus() const
    {
        std::string_view rest = received;
        while (rest.starts_with("HTTP/1.1 1") && rest.find("\r\n\r\n") != std::string_view::npos)
            rest.remove_prefix(rest.find("\r\n\r\n") + 4);
        if (rest.size() < 12 || !rest.starts_with("HTTP/1.") || rest[9] == '1')
            return 0;
        return std::atoi(std::string(rest.substr(9, 3)).c_str());
    }
    double age() const { return secondsSince(m_opened); }
    // Counted as opened that long ago, so that the connections' renewals are spread over time.
    void backdate(double seconds) { m_opened -= std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds)); }

    std::string received;

private:
    int m_fd = -1;
    Steady::time_point m_opened;
};

// How a slow sender frames its body.
enum class Framing {
    Chunked,
    Continue, // a declared length, after "Expect: 100-continue"
    Length,
};
constexpr const char* FramingNames[] = { "in chunks", "after 100-continue", "of a declared length" };

// How slow senders ended: by framing, cut off with 408 (and their ages then), or otherwise.
struct SenderEnds {
    std::map<int, long> with408;
    std::map<int, long> otherwise; // closed unanswered, or answered another status
    std::map<int, long> notCut; // still sending when given up
    std::vector<double> ages408;
    std::string firstOther;
};

// The slow clients, kept up on one thread until destroyed: each second a byte to every sender; a
// sender the server answered or closed is noted at once and made again; a non-reader older than
// `life`, or a sender the server has not let go by then, is made again too.
class SlowCrowd {
public:
    SlowCrowd(int port, int senders, int nonReaders, double life, std::string nonReaderAsks)
        : m_port(port)
        , m_life(life)
        , m_asks(std::move(nonReaderAsks))
    {
        // The senders are opened over the first seconds (see drive), so that their deadlines are
        // spread over time.
        for (int i = 0; i < senders; ++i)
            m_senders.push_back({ static_cast<Framing>(i % 3), nullptr });
        for (int i = 0; i < nonReaders; ++i) {
            m_nonReaders.push_back(openNonReader());
            m_nonReaders.back()->backdate(life * i / nonReaders);
        }
        m_thread = std::thread([this] { drive(); });
    }
    ~SlowCrowd() { stop(); }
    // Ends the driving thread; the connections stay open until destroyed.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    long opened() const { return m_opened; }
    // Once stopped.
    const SenderEnds& ends() const { return m_ends; }

private:
    struct Sender {
        Framing framing;
        std::unique_ptr<RawConnection> connection;
    };

    std::unique_ptr<RawConnection> openSender(Framing framing)
    {
        ++m_opened;
        auto connection = std::make_unique<RawConnection>(m_port, 0);
        std::string head = "POST /v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
        switch (framing) {
        case Framing::Chunked:
            head += "Transfer-Encoding: chunked\r\n\r\n10000\r\nuser=";
            break;
        case Framing::Continue:
            head += "Content-Length: 65536\r\nExpect: 100-continue\r\n\r\n";
            break;
        case Framing::Length:
            head += "Content-Length: 65536\r\n\r\nuser=";
            break;
        }
        connection->send(head);
        return connection;
    }
    std::unique_ptr<RawConnection> openNonReader()
    {
        ++m_opened;
        auto connection = std::make_unique<RawConnection>(m_port, 4096);
        connection->send(m_asks);
        return connection;
    }
    // A sender the server answered or closed: how, and a new one in its place.
    void ended(Sender& sender, bool closed)
    {
        int status = sender.connection->finalStatus();
        auto framing = static_cast<int>(sender.framing);
        if (status == 408) {
            ++m_ends.with408[framing];
            m_ends.ages408.push_back(sender.connection->age());
        } else if (status != 0 || closed) {
            ++m_ends.otherwise[framing];
            if (m_ends.firstOther.empty())
                m_ends.firstOther = std::string(FramingNames[framing]) + ": " + (status ? std::to_string(status) : "closed unanswered") + " after "
                    + std::to_string(sender.connection->age()) + " s";
        } else {
            return; // only "100 Continue" so far
        }
        sender.connection = openSender(sender.framing);
    }
    void drive()
    {
        auto tick = Steady::now();
        std::vector<pollfd> watched;
        for (int ticks = 0; !m_stop;) {
            watched.clear();
            for (auto& sender : m_senders)
                watched.push_back({ sender.connection ? sender.connection->fd() : -1, POLLIN, 0 });
            auto wait = std::chrono::duration<double, std::milli>(tick - Steady::now()).count();
            int ready = ::poll(watched.data(), watched.size(), static_cast<int>(std::clamp(wait, 0.0, 1000.0)));
            for (std::size_t i = 0; ready > 0 && i < watched.size(); ++i) {
                if (watched[i].revents != 0) {
                    bool open = m_senders[i].connection->readSome();
                    ended(m_senders[i], !open);
                }
            }
            if (Steady::now() < tick)
                continue;
            tick += std::chrono::seconds(1);
            ++ticks;
            for (std::size_t i = 0; i < m_senders.size(); ++i) {
                auto& sender = m_senders[i];
                if (!sender.connection) {
                    if (static_cast<double>(i) < static_cast<double>(ticks) * static_cast<double>(m_senders.size()) / StartingTicks)
                        sender.connection = openSender(sender.framing);
                } else if (sender.connection->age() > m_life) {
                    ++m_ends.notCut[static_cast<int>(sender.framing)];
                    sender.connection = openSender(sender.framing);
                } else if (!sender.connection->send("a")) {
                    sender.connection->readSome();
                    ended(sender, true);
                }
            }
            for (auto& nonReader : m_nonReaders) {
                if (nonReader->age() > m_life)
                    nonReader = openNonReader();
            }
        }
    }

    // The seconds over which the senders are first opened.
    static constexpr double StartingTicks = 5;

    int m_port;
    double m_life;
    std::string m_asks;
    std::vector<Sender> m_senders;
    std::vector<std::unique_ptr<RawConnection>> m_nonReaders;
    std::atomic<long> m_opened = 0;
    SenderEnds m_ends; // the driving thread's until it ends
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Clients that ask for an answer and read it at a few KB a second each (the first at 2 KB/s, the
// next a KB/s faster, up to 8 KB/s, then again from 2), with the system's default receive buffer,
// paced on one thread that lets each read what it has earned every 50 ms (earned at most a
// second ahead). Each asks on a new connection, the first ones spread over a second; once its
// answer has ended (read whole, refused, or its connection closed or reset before the end), it
// asks again a second later.
class SlowReaders {
public:
    struct Ends {
        long asked = 0;
        long whole = 0; // answered 200 and read to the end
        std::map<int, long> refused; // answered another status, by status
        long cut = 0; // closed or reset before the answer's end
        std::vector<double> cutAfter; // seconds from the ask
        double bytes = 0; // read, heads included
    };

    SlowReaders(int port, int readers, std::string asks)
        : m_port(port)
        , m_asks(std::move(asks))
    {
        auto start = Steady::now();
        for (int i = 0; i < readers; ++i) {
            Reader reader;
            reader.rate = 1024.0 * (2 + i % 7);
            reader.askAt = start + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(static_cast<double>(i) / readers));
            m_readers.push_back(std::move(reader));
        }
        m_thread = std::thread([this] { drive(); });
    }
    ~SlowReaders() { stop(); }
    // Ends the pacing thread; the connections stay open until destroyed.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Once stopped.
    const Ends& ends() const { return m_ends; }

private:
    struct Reader {
        double rate = 0; // bytes a second
        double earned = 0; // bytes it may read now
        std::unique_ptr<RawConnection> connection; // none while waiting to ask again
        Steady::time_point askAt;
        Steady::time_point asked;
        std::string head; // the answer's head so far
        int status = 0; // once the head is whole
        long long length = -1; // the body's declared length, once the head is whole
        long long body = 0; // bytes of the body read
    };

    // The answer has ended: how, and the next ask a second later.
    void ended(Reader& reader, bool whole)
    {
        if (!whole) {
            ++m_ends.cut;
            m_ends.cutAfter.push_back(secondsSince(reader.asked));
        } else if (reader.status == 200) {
            ++m_ends.whole;
        } else {
            ++m_ends.refused[reader.status];
        }
        reader.connection.reset();
        reader.askAt = Steady::now() + std::chrono::seconds(1);
    }

    // Takes `bytes` read; true once the answer is whole.
    static bool take(Reader& reader, std::string_view bytes)
    {
        if (reader.length < 0) {
            reader.head.append(bytes);
            auto end = reader.head.find("\r\n\r\n");
            if (end == std::string::npos)
                return false;
            reader.body = static_cast<long long>(reader.head.size() - end - 4);
            reader.head.resize(end + 2);
            reader.status = reader.head.size() > 12 ? std::atoi(reader.head.c_str() + 9) : 0;
            std::string lower = reader.head;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            auto field = lower.find("\r\ncontent-length:");
            reader.length = field == std::string::npos ? 0 : std::atoll(lower.c_str() + field + 17);
        } else {
            reader.body += static_cast<long long>(bytes.size());
        }
        return reader.body >= reader.length;
    }

    void drive()
    {
        constexpr auto Tick = std::chrono::milliseconds(50);
        char buffer[16 * 1024];
        for (auto tick = Steady::now(); !m_stop; tick += Tick) {
            std::this_thread::sleep_until(tick);
            auto now = Steady::now();
            for (auto& reader : m_readers) {
                if (!reader.connection) {
                    if (now < reader.askAt)
                        continue;
                    reader.connection = std::make_unique<RawConnection>(m_port, 0);
                    reader.asked = now;
                    reader.head.clear();
                    reader.status = 0;
                    reader.length = -1;
                    reader.body = 0;
                    reader.earned = 0;
                    ++m_ends.asked;
                    if (!reader.connection->send(m_asks)) {
                        ended(reader, false);
                        continue;
                    }
                }
                reader.earned = std::min(reader.rate, reader.earned + reader.rate * std::chrono::duration<double>(Tick).count());
                while (reader.earned >= 1) {
                    auto wanted = std::min(sizeof buffer, static_cast<std::size_t>(reader.earned));
                    auto got = ::recv(reader.connection->fd(), buffer, wanted, MSG_DONTWAIT);
                    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                        break;
                    if (got <= 0) {
                        ended(reader, false);
                        break;
                    }
                    reader.earned -= static_cast<double>(got);
                    m_ends.bytes += static_cast<double>(got);
                    if (take(reader, std::string_view(buffer, static_cast<std::size_t>(got)))) {
                        ended(reader, true);
                        break;
                    }
                }
            }
        }
    }

    int m_port;
    std::string m_asks;
    std::vector<Reader> m_readers;
    Ends m_ends; // the pacing thread's until it ends
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Clients sending big form bodies at full speed, each on a new connection once its answer has come
// or its connection ended; their answers counted by status (0: none, the connection ended).
class BodySenders {
public:
    BodySenders(int port, int clients)
    {
        for (int c = 0; c < clients; ++c) {
            m_threads.emplace_back([this, port] {
                const std::string_view piece = m_piece;
                while (!m_stop) {
                    RawConnection connection(port, 0);
                    timeval limit { 10, 0 };
                    ::setsockopt(connection.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
                    bool sent = connection.sendAll("POST /v1/user/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                                   "Content-Length: "
                        + std::to_string(BigBody) + "\r\n\r\ncontent=");
                    for (std::size_t at = 8; sent && at < BigBody && !m_stop; at += piece.size())
                        sent = connection.sendAll(piece.substr(0, std::min(piece.size(), BigBody - at)));
                    if (sent)
                        m_bytes += BigBody;
                    // The answer: what came before the server closed, or within 10 s.
                    auto until = Steady::now() + std::chrono::seconds(10);
                    while (connection.finalStatus() == 0 && Steady::now() < until && !m_stop) {
                        pollfd watched { connection.fd(), POLLIN, 0 };
                        if (::poll(&watched, 1, 100) > 0 && !connection.readSome())
                            break;
                    }
                    // One cut short by the end of the run is not counted.
                    if (m_stop)
                        break;
                    std::lock_guard lock(m_mutex);
                    ++m_statuses[connection.finalStatus()];
                }
            });
        }
    }
    ~BodySenders() { stop(); }
    void stop()
    {
        m_stop = true;
        for (auto& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }
    // Once stopped.
    const std::map<int, long>& statuses() const { return m_statuses; }
    double bytesSent() const { return static_cast<double>(m_bytes.load()); }

private:
    // The body is sent from one piece of 1 MB, again and again: the clients hold no body whole.
    const std::string m_piece = std::string(1024 * 1024, 'a');
    std::atomic<bool> m_stop = false;
    std::atomic<std::size_t> m_bytes = 0;
    std::mutex m_mutex;
    std::map<int, long> m_statuses;
    std::vector<std::thread> m_threads;
};

// The process's resident memory, sampled every 50 ms on a thread of its own: the peak.
class MemoryPeak {
public:
    MemoryPeak()
        : m_thread([this] {
            while (!m_stop) {
                m_peak = std::max(m_peak.load(), benchsupport::residentMemory().first);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        })
    {
    }
    ~MemoryPeak()
    {
        m_stop = true;
        m_thread.join();
    }
    double peak() const { return m_peak; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<double> m_peak = 0;
    std::thread m_thread;
};

// What the normal clients saw, merged.
struct Tally {
    std::mutex mutex;
    long calls = 0;
    long errors = 0;
    std::string firstError;
    std::vector<double> latencies; // ms, of the answered calls
};

void runCallers(int port, int callers, double seconds, Tally& tally)
{
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < callers; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_connection_timeout(10, 0);
            http.set_read_timeout(10, 0);
            http.set_write_timeout(10, 0);
            long calls = 0, errors = 0;
            std::string firstError;
            std::vector<double> latencies;
            for (int n = 0; !stop; ++n) {
                auto began = Steady::now();
                auto reply = (c + n) % 2 ? http.Get("/v3/score?mt=0&request_time=1797126000.25") : http.Get("/v3/diary?request_time=1797126000.25&per_page=50&page=1");
                double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - began).count();
                ++calls;
                if (!reply || reply->status != 200) {
                    ++errors;
                    if (firstError.empty())
                        firstError = (reply ? std::to_string(reply->status) : httplib::to_string(reply.error())) + " after " + std::to_string(static_cast<long>(elapsed)) + " ms";
                    continue;
                }
                latencies.push_back(elapsed);
            }
            std::lock_guard lock(tally.mutex);
            tally.calls += calls;
            tally.errors += errors;
            if (tally.firstError.empty())
                tally.firstError = firstError;
            tally.latencies.insert(tally.latencies.end(), latencies.begin(), latencies.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads)
        thread.join();
}

// Prints the normal calls' figures; whether they meet the goal (0 errors, p99 under 1 s).
bool reportCallers(const Options& options, const Tally& tally)
{
    std::printf("  %d normal clients, %.0f s: %ld calls (%.0f/s), errors (no answer, timeout, not 200): %ld\n", options.callers, options.seconds, tally.calls,
        static_cast<double>(tally.calls) / options.seconds, tally.errors);
    if (!tally.firstError.empty())
        std::printf("    first error: %s\n", tally.firstError.c_str());
    const auto& all = tally.latencies;
    double p99 = benchsupport::percentile(all, 0.99);
    std::printf("  latency ms: median %.1f  p99 %.1f  max %.1f\n", benchsupport::percentile(all, 0.5), p99, all.empty() ? 0 : *std::max_element(all.begin(), all.end()));
    return tally.errors == 0 && tally.calls > 0 && p99 < 1000;
}

void printGoal(const char* goal, bool met)
{
    std::printf("  goal (%s): %s\n", goal, met ? "met" : "NOT MET");
}

// The system's TCP figures: its count of times under memory pressure, and what /proc/net/sockstat
// says now (the pages of TCP memory, the orphaned sockets).
struct TcpFigures {
    long pressures = 0;
    long pages = 0;
    long orphans = 0;

    static TcpFigures now()
    {
        TcpFigures figures;
        // TcpExt's names on one line, their values on the next.
        std::ifstream netstat("/proc/net/netstat");
        for (std::string names, values; std::getline(netstat, names) && std::getline(netstat, values);) {
            if (!names.starts_with("TcpExt:"))
                continue;
            std::istringstream nameWords(names), valueWords(values);
            for (std::string name, value; nameWords >> name && valueWords >> value;) {
                if (name == "TCPMemoryPressures")
                    figures.pressures = std::atol(value.c_str());
            }
        }
        std::ifstream sockstat("/proc/net/sockstat");
        for (std::string line; std::getline(sockstat, line);) {
            if (!line.starts_with("TCP:"))
                continue;
            std::istringstream words(line.substr(4));
            for (std::string name, value; words >> name >> value;) {
                if (name == "mem")
                    figures.pages = std::atol(value.c_str());
                else if (name == "orphan")
                    figures.orphans = std::atol(value.c_str());
            }
        }
        return figures;
    }
};

// The peaks of the system's TCP memory and orphaned sockets, sampled every 50 ms on a thread of its own.
class TcpPeak {
public:
    TcpPeak()
        : m_thread([this] {
            while (!m_stop) {
                auto figures = TcpFigures::now();
                m_pages = std::max(m_pages.load(), figures.pages);
                m_orphans = std::max(m_orphans.load(), figures.orphans);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        })
    {
    }
    ~TcpPeak()
    {
        m_stop = true;
        m_thread.join();
    }
    double megabytes() const { return static_cast<double>(m_pages.load()) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576; }
    long orphans() const { return m_orphans; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<long> m_pages = 0;
    std::atomic<long> m_orphans = 0;
    std::thread m_thread;
};

// The stand-in in this process, as the cases share it.
struct InProcess {
    standin::ServerOptions options;
    std::unique_ptr<standin::Server> server;
    int port = 0;
};

bool slowCase(const Options& options, InProcess& standin)
{
    std::printf("slow: %d senders at a byte a second (in chunks, after 100-continue, of a declared length in turn), %d non-readers of the day's matches\n",
        options.senders, options.nonReaders);
    std::string asks;
    for (int i = 0; i < 16; ++i)
        asks += "GET /v3/diary?request_time=1797126000.25&per_page=50&page=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    Tally tally;
    // A slow client is let go at its deadline at the latest; a sender not let go by a second and a
    // half later is counted as not cut off, and made again.
    const double life = std::max(standin.options.requestDeadline, standin.options.writeDeadline) + 1.5;
    SlowCrowd crowd(standin.port, options.senders, options.nonReaders, life, asks);
    runCallers(standin.port, options.callers, options.seconds, tally);
    crowd.stop();
    bool met = reportCallers(options, tally);
    const auto& ends = crowd.ends();
    long cut408 = 0, otherwise = 0, notCut = 0;
    std::printf("  %ld slow connections opened; senders cut off:\n", crowd.opened());
    for (int framing = 0; framing < 3; ++framing) {
        auto count = [framing](const std::map<int, long>& counts) {
            auto it = counts.find(framing);
            return it == counts.end() ? 0L : it->second;
        };
        cut408 += count(ends.with408);
        otherwise += count(ends.otherwise);
        notCut += count(ends.notCut);
        std::printf("    %-22s with 408: %ld, otherwise: %ld, not cut off: %ld\n", FramingNames[framing], count(ends.with408), count(ends.otherwise), count(ends.notCut));
    }
    if (!ends.firstOther.empty())
        std::printf("    first cut off otherwise: %s\n", ends.firstOther.c_str());
    auto ages = benchsupport::spreadOf(ends.ages408);
    std::printf("    408 after (s from the connection's opening; the body's grace %.0f s): median %.2f, %.2f-%.2f\n", standin.options.requestDeadline, ages.median, ages.low,
        ages.high);
    // At the deadline: no earlier, and no later than the watch's look and the crowd's poll allow.
    bool atDeadline = !ends.ages408.empty() && ages.low >= standin.options.requestDeadline - 0.05 && ages.high < standin.options.requestDeadline + 1;
    met = met && cut408 > 0 && otherwise == 0 && notCut == 0 && atDeadline;
    printGoal("0 errors, p99 under 1 s, every slow sender cut off with 408 at its deadline", met);
    return met;
}

bool bodiesCase(const Options& options, InProcess& standin)
{
    std::printf("bodies: %d clients sending %zu MB form bodies at full speed (the budget of held bytes %zu MB)\n", options.bodySenders, BigBody >> 20,
        standin.options.heldBytes >> 20);
    double before = benchsupport::residentMemory().first;
    Tally tally;
    MemoryPeak memory;
    BodySenders senders(standin.port, options.bodySenders);
    runCallers(standin.port, options.callers, options.seconds, tally);
    senders.stop();
    bool met = reportCallers(options, tally);
    std::printf("  bodies sent whole: %.0f MB (%.0f MB/s); their answers:", senders.bytesSent() / 1048576, senders.bytesSent() / 1048576 / options.seconds);
    for (const auto& [status, count] : senders.statuses())
        std::printf("  %s %ld", status ? std::to_string(status).c_str() : "none (connection ended)", count);
    std::printf("\n  resident memory: %.0f MB before, peak %.0f MB\n", before, memory.peak());
    met = met && memory.peak() < 400;
    printGoal("0 errors, p99 under 1 s, resident memory under 400 MB", met);
    return met;
}

// The normal calls' figures and the system's TCP memory while `crowd` runs (made at once, ended
// once the normal calls end); whether the normal calls met their goal.
template<typename Crowd>
bool pictureRun(const Options& options, InProcess& standin, const std::function<std::unique_ptr<Crowd>()>& crowd, const std::function<void(Crowd&)>& figures)
{
    double before = benchsupport::residentMemory().first;
    auto tcpBefore = TcpFigures::now();
    Tally tally;
    MemoryPeak memory;
    TcpPeak tcp;
    auto clients = crowd();
    runCallers(standin.port, options.callers, options.seconds, tally);
    clients->stop();
    auto tcpAfter = TcpFigures::now();
    bool met = reportCallers(options, tally);
    figures(*clients);
    std::printf("  resident memory: %.0f MB before, peak %.0f MB\n", before, memory.peak());
    std::printf("  the system's TCP memory: %.0f MB before, peak %.0f MB; orphaned sockets at the peak %ld; times under memory pressure: %ld\n",
        static_cast<double>(tcpBefore.pages) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576, tcp.megabytes(), tcp.orphans(),
        tcpAfter.pressures - tcpBefore.pressures);
    return met && memory.peak() < 400 && tcpAfter.pressures == tcpBefore.pressures;
}

bool pictureCase(const Options& options, InProcess& standin)
{
    // A picture a user uploaded: a PNG's signature, then bytes that do not compress.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    std::mt19937 random(7);
    while (bytes.size() < PictureBytes)
        bytes.push_back(static_cast<char>(random()));
    std::string name = standin.server->withWorld([&] { return standin.server->uploads().put(1, bytes, "png"); });
    const std::string target = "/images/news/u/" + name;
    httplib::Client probe("127.0.0.1", standin.port);
    auto answer = probe.Get(target);
    if (!answer || answer->status != 200 || answer->body != bytes) {
        std::printf("picture: %s is not answered with the picture\n", target.c_str());
        return false;
    }
    const std::string asks = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    std::printf("picture, slow readers: %d clients reading a %zu MB picture at 2-8 KB/s (%s)\n", options.pictureReaders, PictureBytes >> 20, target.c_str());
    bool readersMet = pictureRun<SlowReaders>(
        options, standin, [&] { return std::make_unique<SlowReaders>(standin.port, options.pictureReaders, asks); },
        [&](SlowReaders& readers) {
            const auto& ends = readers.ends();
            std::printf("  %ld asks; read %.1f MB (%.1f KB/s a reader); answers read whole %ld, cut off before the end %ld", ends.asked, ends.bytes / 1048576,
                ends.bytes / 1024 / options.seconds / options.pictureReaders, ends.whole, ends.cut);
            if (!ends.cutAfter.empty()) {
                auto after = benchsupport::spreadOf(ends.cutAfter);
                std::printf(" (after %.1f s, %.1f-%.1f)", after.median, after.low, after.high);
            }
            std::printf(", refused");
            for (const auto& [status, count] : ends.refused)
                std::printf(" %d: %ld", status, count);
            long refused = 0;
            for (const auto& [status, count] : ends.refused)
                refused += count;
            std::printf("%s; still being read at the end %ld\n", ends.refused.empty() ? " never" : "", ends.asked - ends.whole - ends.cut - refused);
        });
    printGoal("0 normal calls failed, normal p99 under 1 s, resident memory under 400 MB, no TCP memory pressure", readersMet);

    std::printf("picture, non-readers: %d clients asking for the picture and reading none of it (a 4 KB receive buffer)\n", options.pictureReaders);
    const double life = standin.options.writeDeadline + 1.5;
    bool nonReadersMet = pictureRun<SlowCrowd>(
        options, standin, [&] { return std::make_unique<SlowCrowd>(standin.port, 0, options.pictureReaders, life, asks); },
        [](SlowCrowd& crowd) { std::printf("  %ld non-reading connections opened\n", crowd.opened()); });
    printGoal("0 normal calls failed, normal p99 under 1 s, resident memory under 400 MB, no TCP memory pressure", nonReadersMet);
    return readersMet && nonReadersMet;
}

// The executable beside the benchmarks' folder, under an open-file limit, its console in a file.
class StandinProcess {
public:
    StandinProcess(const std::filesystem::path& console, int openFiles)
        : m_console(console)
    {
        auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kaxolin-standin";
        std::vector<std::string> arguments { "/bin/sh", "-c", "ulimit -n " + std::to_string(openFiles) + " && exec \"$0\" \"$@\"", program.string(), "--port",
            "0", "--clock-start", std::to_string(static_cast<long long>(Evening)) };
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (!std::filesystem::exists(program))
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StandinProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(m_console, ignored);
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    std::string console() const
    {
        std::ifstream in(m_console);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The port it listens on, once it says so (within a minute); 0 when it did not.
    int port() const
    {
        const std::string said = "listening on http://127.0.0.1:";
        for (auto until = Steady::now() + std::chrono::seconds(60); m_pid > 0 && Steady::now() < until;) {
            std::string text = console();
            if (auto at = text.find(said); at != std::string::npos && text.find('/', at + said.size()) != std::string::npos)
                return std::atoi(text.c_str() + at + said.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }
    // Its processor time so far (user and system), in seconds.
    double processorSeconds() const
    {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        long long ticks = 0;
        for (int index = 3; fields >> field && index <= 15; ++index) {
            if (index >= 14)
                ticks += std::atoll(field.c_str());
        }
        return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    pid_t pid() const { return m_pid; }

private:
    std::filesystem::path m_console;
    pid_t m_pid = -1;
};

bool idleCase(const Options& options)
{
    std::printf("idle: the executable under an open-file limit of %d, %d connections open to it that say nothing\n", IdleOpenFiles, options.idle);
    // This process holds the connections.
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::random_device device;
    StandinProcess process(std::filesystem::temp_directory_path() / ("kaxolin-bench-idle-" + std::to_string(device()) + ".console"), IdleOpenFiles);
    int port = process.port();
    if (port <= 0) {
        std::printf("  the kaxolin-standin executable did not start (build it beside the benchmarks): %s\n", process.console().c_str());
        return false;
    }
    std::vector<std::unique_ptr<RawConnection>> idle;
    auto opening = Steady::now();
    for (int i = 0; i < options.idle; ++i)
        idle.push_back(std::make_unique<RawConnection>(port, 0));
    long connected = std::count_if(idle.begin(), idle.end(), [](const auto& connection) { return connection->fd() >= 0; });
    std::printf("  %ld connected in %.2f s\n", connected, secondsSince(opening));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double cpuBefore = process.processorSeconds();
    auto measuring = Steady::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double share = (process.processorSeconds() - cpuBefore) / secondsSince(measuring);
    std::printf("  the stand-in's processor time over 3 s: %.2f %% of a processor\n", share * 100);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(60, 0);
    client.set_read_timeout(60, 0);
    auto asked = Steady::now();
    auto answer = client.Get("/v3/score?mt=0&request_time=1797126000.25");
    double waited = secondsSince(asked);
    std::printf("  a normal call behind them: %s after %.2f s\n", answer ? std::to_string(answer->status).c_str() : httplib::to_string(answer.error()).c_str(), waited);
    std::string console = process.console();
    long said = 0;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("open-file limit") != std::string::npos) {
            if (++said == 1)
                std::printf("  the console: %s\n", line.c_str());
        }
    }
    std::printf("  lines naming the open-file limit: %ld\n", said);
    bool met = share < 0.05 && answer && (answer->status == 200 || answer->status == 503) && said == 1;
    printGoal("a normal call answered (or 503), the stand-in under 5 % of a processor, the limit said once", met);
    return met;
}

// The resident memory of a process, in MB (VmRSS of /proc/PID/status); 0 when it cannot be read.
double residentMemoryOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// One series of the uploads case: `count` bodies of `bytes`, one at a time, each on a new
// connection, sent whole and its answer read before the next.
struct UploadSeries {
    const char* name;
    int count;
    std::size_t bytes;
    bool multipart; // a picture to /v1/user/profile_photo with a token no one has in its body (refused with 401 once read)
};

// Sends the series to a fresh executable; prints its resident memory as the series goes, and after a
// second and a half of idleness; returns that last figure (0: the series could not be sent).
double uploadSeries(const UploadSeries& series)
{
    std::random_device device;
    StandinProcess process(std::filesystem::temp_directory_path() / ("kaxolin-bench-uploads-" + std::to_string(device()) + ".console"), 4096);
    int port = process.port();
    if (port <= 0) {
        std::printf("  the kaxolin-standin executable did not start (build it beside the benchmarks): %s\n", process.console().c_str());
        return 0;
    }
    const std::string piece(1024 * 1024, 'a');
    const std::string boundary = "kaxolinbenchboundary";
    std::string head, opening, closing;
    if (series.multipart) {
        // The token in the body, so that the body is read before the call is refused (one in the
        // target is refused at its head, its body never read).
        opening = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nnone\r\n--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"profile_photo\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\n";
        closing = "\r\n--" + boundary + "--\r\n";
        head = "POST /v1/user/profile_photo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" + boundary + "\r\n";
    } else {
        opening = "content=";
        head = "POST /v1/user/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    }
    const std::size_t filling = series.bytes - opening.size() - closing.size();
    head += "Content-Length: " + std::to_string(series.bytes) + "\r\nConnection: close\r\n\r\n" + opening;
    std::printf("  %s: %d bodies of %zu MB, one at a time; resident memory %.0f MB at the start\n   ", series.name, series.count, series.bytes >> 20,
        residentMemoryOf(process.pid()));
    std::map<int, long> statuses;
    auto began = Steady::now();
    for (int n = 1; n <= series.count; ++n) {
        RawConnection connection(port, 0);
        bool sent = connection.sendAll(head);
        for (std::size_t at = 0; sent && at < filling; at += piece.size())
            sent = connection.sendAll(std::string_view(piece).substr(0, std::min(piece.size(), filling - at)));
        sent = sent && connection.sendAll(closing);
        // The answer: what came before the server closed, or within 30 s.
        auto until = Steady::now() + std::chrono::seconds(30);
        while (connection.finalStatus() == 0 && Steady::now() < until) {
            pollfd watched { connection.fd(), POLLIN, 0 };
            if (::poll(&watched, 1, 100) > 0 && !connection.readSome())
                break;
        }
        ++statuses[connection.finalStatus()];
        if (n % 8 == 0 || n == series.count)
            std::printf(" %d: %.0f MB", n, residentMemoryOf(process.pid()));
    }
    double seconds = secondsSince(began);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double idle = residentMemoryOf(process.pid());
    std::printf("\n   in %.1f s (%.0f MB/s), answers:", seconds, static_cast<double>(series.bytes >> 20) * series.count / seconds);
    for (const auto& [status, count] : statuses)
        std::printf("  %s %ld", status ? std::to_string(status).c_str() : "none", count);
    std::printf("; idle 1.5 s later: %.0f MB\n", idle);
    return idle;
}

bool uploadsCase()
{
    std::printf("uploads: the executable, sent big bodies one at a time; its resident memory (VmRSS)\n");
    const UploadSeries series[] = {
        { "forms of 5 MB", 40, 5 * 1024 * 1024, false },
        { "pictures of 5 MB refused", 24, 5 * 1024 * 1024, true },
        { "forms of 20 MB", 40, 20 * 1024 * 1024, false },
    };
    bool met = true;
    for (const auto& one : series) {
        double idle = uploadSeries(one);
        met = met && idle > 0 && idle < 200;
    }
    printGoal("resident memory under 200 MB once idle after each series", met);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--case")
            options.only = value();
        else if (arg == "--seconds")
            options.seconds = std::clamp(std::atoi(value().c_str()), 1, 600);
        else if (arg == "--callers")
            options.callers = std::clamp(std::atoi(value().c_str()), 1, 500);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const std::vector<std::string> cases = { "slow", "bodies", "picture", "idle", "uploads" };
    if (!options.only.empty() && std::find(cases.begin(), cases.end(), options.only) == cases.end()) {
        std::fprintf(stderr, "no case %s (slow, bodies, picture, idle, uploads)\n", options.only.c_str());
        return 2;
    }
    auto runs = [&](const std::string& name) { return options.only.empty() || options.only == name; };
    // The heap as the executable sets it, for the stand-in made in this process.
    standin::HeapPolicy::apply();
    std::printf("load before: %s\n", benchsupport::loadAverage().c_str());
    bool met = true;
    // The stand-in made in this process: memory only for the first two cases; with a data folder
    // for the picture, so that it is served from its file as the executable serves it.
    auto inProcess = [&](const std::filesystem::path& folder) {
        auto standin = std::make_unique<InProcess>();
        standin->options.quiet = true;
        standin->options.answerCache = true;
        standin->options.dataDir = folder;
        auto clock = standin::Clock::real();
        clock.set(Evening);
        standin->server = std::make_unique<standin::Server>(standin->options, clock);
        standin::Services::addAll(*standin->server);
        standin->port = standin->server->start();
        if (standin->port <= 0) {
            std::fprintf(stderr, "the stand-in did not start: %s\n", standin->server->failure().c_str());
            return std::unique_ptr<InProcess>();
        }
        std::printf("in-process stand-in on port %d (deadlines: request %.0f s, write %.0f s; %s)\n", standin->port, standin->options.requestDeadline,
            standin->options.writeDeadline, folder.empty() ? "memory only" : ("data folder " + folder.string()).c_str());
        return standin;
    };
    if (runs("slow") || runs("bodies")) {
        auto standin = inProcess({});
        if (!standin)
            return 1;
        if (runs("slow"))
            met = slowCase(options, *standin) && met;
        if (runs("bodies"))
            met = bodiesCase(options, *standin) && met;
        standin->server->stop();
        std::printf("load now: %s\n", benchsupport::loadAverage().c_str());
    }
    if (runs("picture")) {
        std::random_device device;
        auto folder = std::filesystem::temp_directory_path() / ("kaxolin-bench-picture-" + std::to_string(device()));
        auto standin = inProcess(folder);
        if (!standin)
            return 1;
        met = pictureCase(options, *standin) && met;
        standin->server->stop();
        standin.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::printf("load now: %s\n", benchsupport::loadAverage().c_str());
    }
    if (runs("idle"))
        met = idleCase(options) && met;
    if (runs("uploads"))
        met = uploadsCase() && met;
    std::printf("load after: %s\n%s\n", benchsupport::loadAverage().c_str(), met ? "every goal met" : "some goal NOT MET");
    return met ? 0 : 1;
}
