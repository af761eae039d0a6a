/*
 * Keeps an atomic status up to date and announces its changes on the main thread. Starting probes
 * once and then, for the system probe, runs a thread that sleeps in poll() until the kernel
 * reports a routing change or an eventfd asks it to end. Every path to a new status goes through
 * refresh(), which compares old and new. The mutex guards only the start and stop state, never the
 * probe itself.
 */
#include "kit/net/ReachabilityMonitor.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"

#include <fstream>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

namespace {

bool hasDefaultRoute()
{
    // /proc/net/route: "Iface Destination Gateway Flags ..." with hexadecimal destination.
    std::ifstream v4("/proc/net/route");
    std::string line;
    // The IPv4 table opens with a line of column titles; the IPv6 one has none.
    std::getline(v4, line);
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        fields >> iface >> destination >> gateway >> std::hex >> flags;
        if (iface != "lo" && destination == "00000000" && (flags & 0x1))
            return true;
    }
    // /proc/net/ipv6_route: "dest prefixlen src srclen nexthop metric refcnt use flags iface".
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >> iface;
        // Unlike the IPv4 check, this one also demands a gateway: a default route with an all-zero
        // next hop does not count.
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') && nextHop != std::string(32, '0'))
            return true;
    }
    return false;
}

bool hasUsableInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    // The list has one entry per address, and ifa_addr may be null. The loop ends through "found"
    // instead of returning, so the list is still freed.
    for (auto* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        // A link-local IPv6 address is no sign of a network, since an interface gives itself one
        // without any router.
        if (a->ifa_addr->sa_family == AF_INET)
            found = true;
        else if (a->ifa_addr->sa_family == AF_INET6)
            found = !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
    }
    freeifaddrs(list);
    return found;
}

}

ReachabilityMonitor::Status ReachabilityMonitor::probeSystem()
{
    return hasUsableInterface() && hasDefaultRoute() ? Status::Reachable : Status::NotReachable;
}

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::shared()
{
    // The pointer is leaked on purpose of lifetime: no destructor runs at exit, so the watcher is
    // not joined while other statics are torn down.
    static auto* monitor = new std::shared_ptr<ReachabilityMonitor>(create());
    return *monitor;
}

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::create(Probe probe)
{
    // Must be read before the probe is moved from. A monitor with its own probe gets no thread and
    // changes only through refresh().
    bool watchSystem = !probe;
    return std::shared_ptr<ReachabilityMonitor>(new ReachabilityMonitor(probe ? std::move(probe) : Probe(&probeSystem), watchSystem));
}

ReachabilityMonitor::ReachabilityMonitor(Probe probe, bool watchSystem)
    : m_probe(std::move(probe))
    , m_watchSystem(watchSystem)
{
}

// The watcher uses a raw this, so it has to be joined before the members go.
ReachabilityMonitor::~ReachabilityMonitor()
{
    stopMonitoring();
}

void ReachabilityMonitor::startMonitoring()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
    }
    // Runs without the lock, and before the watcher exists, so the first status is set when this
    // call returns.
    refresh();
    if (!m_watchSystem)
        return;
    int netlink = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlink >= 0) {
        sockaddr_nl address {};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (bind(netlink, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(netlink);
            netlink = -1;
        }
    }
    // stopMonitoring() may have run while the lock was free; a watcher started now would outlive
    // that stop.
    std::lock_guard lock(m_mutex);
    if (!m_started) {
        if (netlink >= 0)
            close(netlink);
        return;
    }
    // Created before the thread, which reads it first thing; the lock makes the thread wait until
    // both members are set.
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    m_watcher = std::thread([this, netlink] { watch(netlink); });
}

void ReachabilityMonitor::stopMonitoring()
{
    std::thread watcher;
    {
        std::lock_guard lock(m_mutex);
        m_started = false;
        if (m_stopFd >= 0) {
            uint64_t one = 1;
            [[maybe_unused]] auto n = ::write(m_stopFd, &one, sizeof one);
        }
        // Taken out under the lock but joined outside it: watch() locks the same mutex at its
        // start, so joining under the lock could deadlock.
        watcher = std::move(m_watcher);
    }
    if (watcher.joinable())
        watcher.join();
    std::lock_guard lock(m_mutex);
    // Closed only after the join, as the watcher polls this descriptor to the end.
    if (m_stopFd >= 0)
        close(m_stopFd);
    m_stopFd = -1;
}

void ReachabilityMonitor::watch(int netlink)
{
    int stopFd;
    {
        std::lock_guard lock(m_mutex);
        stopFd = m_stopFd;
    }
    for (;;) {
        pollfd fds[2] = { { stopFd, POLLIN, 0 }, { netlink, POLLIN, 0 } };
        // Without a netlink socket, probe every half minute instead.
        int ready = poll(fds, netlink >= 0 ? 2 : 1, netlink >= 0 ? -1 : 30'000);
        if (ready < 0 && errno != EINTR)
            break;
        // Nobody reads the eventfd, so it stays readable and a stop written before poll() began is
        // still seen.
        if (fds[0].revents)
            break;
        if (netlink >= 0 && fds[1].revents) {
            char buffer[8192];
            // The messages' content is ignored. Draining them turns a burst of changes into a
            // single probe and keeps poll() from waking again for old ones.
            while (recv(netlink, buffer, sizeof buffer, MSG_DONTWAIT) > 0) { }
        }
        refresh();
    }
    if (netlink >= 0)
        close(netlink);
}

void ReachabilityMonitor::refresh()
{
    Status now = m_probe();
    // The exchange gives each of several concurrent callers the status it really replaced, so one
    // change is not posted twice. The first probe replaces Unknown and is therefore posted too if
    // it finds an answer.
    Status before = m_status.exchange(now);
    if (before == now)
        return;
    // The notification's object is compared by identity only; the monitor may be gone by then.
    const void* object = this;
    RunLoop::main().post([object, now] {
        NotificationCenter::defaultCenter().post(DidChangeNotification, object, now);
    });
}

}
