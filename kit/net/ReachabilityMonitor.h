#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kit {

// Answers whether the network can be reached and tells of changes.
//
// The system monitor finds this machine reachable when an interface other than loopback is up and
// running with an address and a default route exists; it watches the kernel's routing messages
// (netlink) on a thread of its own and probes again on each. A change of status is posted on the
// main thread as the notification DidChangeNotification, object the monitor, user info the Status.
class ReachabilityMonitor {
public:
    enum class Status {
        Unknown, // not started yet
        NotReachable,
        Reachable,
    };
    using Probe = std::function<Status()>;

    static constexpr const char* DidChangeNotification = "ReachabilityDidChangeNotification";

    // The process's system monitor, never destroyed.
    static std::shared_ptr<ReachabilityMonitor> shared();
    // The system monitor, or with a probe (tests) one that asks the probe on start and refresh().
    static std::shared_ptr<ReachabilityMonitor> create(Probe probe = nullptr);
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    // Probes and starts watching. Any thread (the app starts it from a global queue); later calls
    // do nothing.
    void startMonitoring();
    void stopMonitoring();

    // Any thread.
    Status status() const { return m_status.load(); }
    bool isReachable() const { return status() == Status::Reachable; }
    // Probes again now.
    void refresh();

    // The system probe.
    static Status probeSystem();

private:
    ReachabilityMonitor(Probe probe, bool watchSystem);
    void watch(int netlinkSocket);

    const Probe m_probe;
    const bool m_watchSystem;
    std::atomic<Status> m_status = Status::Unknown;

    std::mutex m_mutex;
    bool m_started = false; // guarded
    std::thread m_watcher; // guarded
    int m_stopFd = -1; // guarded: an eventfd that ends the watcher
};

}
