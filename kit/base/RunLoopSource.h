#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace kit {

// Something besides tasks and timers that the main thread's waits watch: descriptors (the HTTP
// transport's sockets) and a real-time instant (the transport's own timers), whatever the clock of
// the run loop's timers is. Every wait of the main run loop (RunLoop::waitForWork, runUntil, run,
// and through them the window host's) asks each source what to watch, sleeps until one of its
// descriptors is ready, its instant comes, or the wait ends for other reasons, and then lets the
// source do its work, on the main thread. So a source's work needs no thread of its own.
class RunLoopSource {
public:
    using Instant = std::chrono::steady_clock::time_point;
    // A descriptor watched for `events` (poll's POLLIN and POLLOUT); after the wait, `ready` holds
    // what poll() reported for it (POLLIN, POLLOUT, POLLERR, POLLHUP), 0 for nothing.
    struct Descriptor {
        int fd = -1;
        short events = 0;
        short ready = 0;
    };

    virtual ~RunLoopSource() = default;
    // Before a wait, on the main thread: appends the descriptors to watch, and gives the instant by
    // which dispatch() must run even if none of them is ready (none: no limit of its own).
    virtual std::optional<Instant> prepare(std::vector<Descriptor>& descriptors) = 0;
    // After the wait, on the main thread: the descriptors prepare() appended, with what was ready.
    // Called after every wait the source took part in, whether anything is ready or not.
    virtual void dispatch(std::span<const Descriptor> descriptors) = 0;
};

}
