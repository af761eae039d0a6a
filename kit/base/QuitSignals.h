#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kit {

// Turns the desktop's requests to quit (SIGINT from Ctrl+C, SIGTERM) into work on the main run
// loop: while an instance lives, either signal runs `onQuit` on the main thread through
// RunLoop::post, which wakes every wait of the loop and of the window host at once, whatever the
// next timer. The signal handler only writes to a descriptor (async-signal-safe); a watcher thread
// reads it and posts. The handlers before it come back when it ends. One at a time; main thread.
class QuitSignals {
public:
    // Null when one is installed already or the descriptor cannot be made.
    static std::unique_ptr<QuitSignals> install(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // How many quit requests have arrived so far (any thread).
    int requestCount() const { return m_requests.load(); }

    // Runs the main run loop until `seconds` of real time are up, or a quit signal comes (while one
    // is installed here: not when another is installed already). Main thread.
    static void runMainLoopFor(double seconds);

private:
    QuitSignals(int descriptor, std::function<void()> onQuit);
    void watch();

    const int m_descriptor; // an eventfd: the handler adds 1, the destructor a large value
    std::function<void()> m_onQuit; // main thread
    std::atomic<int> m_requests { 0 };
    std::atomic<bool> m_ending { false };
    std::thread m_watcher;
};

}
