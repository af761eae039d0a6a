/*
 * Carries SIGINT and SIGTERM from signal context to the main run loop in three hops. The handler
 * adds 1 to an eventfd, a watcher thread blocked in read() takes the count, and it posts the
 * callback to RunLoop::main(). The handler finds the descriptor through a global atomic, which
 * also marks whether an instance is installed. The destructor undoes this in reverse: handlers
 * first, then the global, then the thread, and the descriptor last.
 */
#include "kit/base/QuitSignals.h"

#include "kit/base/RunLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace kit {

namespace {

// The installed instance's descriptor, for the handler; -1 while none is installed.
std::atomic<int> g_descriptor { -1 };
struct sigaction g_previousInterrupt { };
struct sigaction g_previousTerminate { };

void onSignal(int)
{
    // write() may change errno, which the interrupted code could be about to read.
    int saved = errno;
    int fd = g_descriptor.load();
    if (fd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(fd, &one, sizeof one);
    }
    errno = saved;
}

}

std::unique_ptr<QuitSignals> QuitSignals::install(std::function<void()> onQuit)
{
    if (g_descriptor.load() >= 0)
        return nullptr;
    int fd = eventfd(0, EFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<QuitSignals> signals(new QuitSignals(fd, std::move(onQuit)));
    // Stored before the handlers go in, so the first signal already finds a descriptor.
    g_descriptor.store(fd);
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_previousInterrupt);
    sigaction(SIGTERM, &action, &g_previousTerminate);
    return signals;
}

QuitSignals::QuitSignals(int descriptor, std::function<void()> onQuit)
    : m_descriptor(descriptor)
    , m_onQuit(std::move(onQuit))
{
    m_watcher = std::thread([this] { watch(); });
}

QuitSignals::~QuitSignals()
{
    sigaction(SIGINT, &g_previousInterrupt, nullptr);
    sigaction(SIGTERM, &g_previousTerminate, nullptr);
    g_descriptor.store(-1);
    // Set before the write, so the watcher woken by it sees the flag and returns instead of
    // posting.
    m_ending.store(true);
    uint64_t wake = 1;
    [[maybe_unused]] ssize_t written = write(m_descriptor, &wake, sizeof wake);
    m_watcher.join();
    close(m_descriptor);
}

void QuitSignals::watch()
{
    for (;;) {
        uint64_t count = 0;
        ssize_t got = read(m_descriptor, &count, sizeof count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != sizeof count || m_ending.load())
            return;
        // A read takes the whole count and zeroes it: two signals before one read add 2 here but
        // post one task.
        m_requests.fetch_add(static_cast<int>(count));
        // The instance may end before the task runs: the task holds what it calls, not the instance.
        RunLoop::main().post([onQuit = m_onQuit] {
            if (onQuit)
                onQuit();
        });
    }
}

void QuitSignals::runMainLoopFor(double seconds)
{
    // Shared, because a task posted just before the timeout may run after this function has
    // returned.
    auto quit = std::make_shared<bool>(false);
    auto signals = install([quit] { *quit = true; });
    RunLoop::main().runUntil([quit] { return *quit; }, seconds);
}

}
