#pragma once

#include <cstddef>

namespace standin {

// How the HTTP front sets up libmicrohttpd's daemon and the sockets it serves. The benchmarks' bare
// servers (bench/standin_baseline.h) are set up from the same values, so a ratio against them
// measures the front's own work, not another set-up.
struct DaemonSettings {
    // The library's threads, each polling its share of the connections. 0.9.75 divides its
    // connection limit evenly among them (the first ones taking one more of what is left over):
    // a thread at its share stops accepting while the others go on.
    static constexpr unsigned Threads = 32;
    // What the library keeps a connection (MHD_OPTION_CONNECTION_MEMORY_LIMIT): its read buffer,
    // which holds the request head until the request ends, the records of the head's fields, and the
    // head of the answer. 0.9.75 clears all of it for each request of a kept-alive connection, so
    // its size is paid on every call.
    static constexpr std::size_t ConnectionMemory = 32 * 1024;
    // Each connection's send buffer. The library lets go of an answer's bytes (and their share of
    // the front's budget) once the system has taken them; left to tune itself, the system would
    // take up to 4 MB a connection for a client that reads nothing, bytes no budget sees. Fixed at
    // this (the system doubles it for its own records), the rest of a long answer stays in the
    // library. On loopback 4 MB go out as fast as with the tuned buffer (0.9 ms at best against
    // 1.4 ms); a connection across a slow network gets at most this much a round trip.
    static constexpr int SendBuffer = 128 * 1024;
    // Seconds the system holds a new connection that has sent nothing before handing it over
    // anyway (TCP_DEFER_ACCEPT): the first bytes of nearly every client come with its connection,
    // and are then seen as it is accepted.
    static constexpr int DeferAccept = 1;
};

} // namespace standin
