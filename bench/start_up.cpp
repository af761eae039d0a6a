// Start-up: from starting the process to the first frame that shows live rows. The app (started
// as the `kaxolin` executable starts it, AppHost, in its window) against, in interleaved rounds, a
// bare SDL + cairo window doing the same fetch, parse and draw (bench_start_up_bare, beside this
// executable, which fetches while it opens its window): both against the local stand-in of the
// service (kaxolin-standin, started once, with a crowded world whose clock is pinned to an evening,
// so that hundreds of matches are being played whatever the hour of the run), each process started
// afresh in every round and ended once it has drawn its rows. The app's live list waits its
// specified 0.25 s before its first load (LiveBroadcastViewController::FirstLoadDelay); the wall
// time's ratio is given with and without it. Beside wall time, the processor time each process
// used (user and system, all its threads, until it was ended). Run it on a display, as a desktop
// window starts: `xvfb-run -a build/release/bench/bench_start_up [rounds]` (15 rounds by default).
//
// The app's side is this executable run with `--app`: it links what `kaxolin` links, so it loads
// the same shared libraries, and after each turn of its window host it looks whether the frame
// just drawn showed a row of the live list.
#include "app/AppHost.h"
#include "bench/SideBySide.h"
#include "kit/render/SdlHost.h"
#include "kit/ui/Window.h"
#include "races/LiveBroadcastViewController.h"
#include "ui/races/RaceTableViewCell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* RowsShown = "rows shown";
constexpr double SecondsToWait = 30;

using SteadyClock = std::chrono::steady_clock;

// Whether a live match's row is in the window's tree (cells are made only for rows on screen).
bool showsALiveRow(const kit::View& view)
{
    if (view.isHidden())
        return false;
    if (dynamic_cast<const RaceTableViewCell*>(&view))
        return true;
    for (const auto& child : view.subviews()) {
        if (showsALiveRow(*child))
            return true;
    }
    return false;
}

// The app's side: the app launched as `kaxolin` launches it, in its window, until a frame showed
// a live row; then it says so and ends at once.
int runApp()
{
    AppHost::Options options;
    options.viewer.size = { 375, 667 };
    auto window = AppHost::launch(options);
    if (!window)
        return 1;
    auto host = kit::SdlHost::open(window, { 1, "Kaxolin" });
    if (!host.ok())
        return 1;
    unsigned long frames = 0;
    while ((*host)->turn(std::numeric_limits<double>::infinity())) {
        if ((*host)->frameCount() == frames)
            continue;
        frames = (*host)->frameCount();
        if (showsALiveRow(*window)) {
            std::printf("%s\n", RowsShown);
            std::fflush(stdout);
            _exit(0);
        }
    }
    return 1;
}

// A process this benchmark started, its output read through a pipe.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devnull >= 0)
            posix_spawn_file_actions_adddup2(&actions, devnull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (devnull >= 0)
            close(devnull);
        close(fds[1]);
        m_output = fds[0];
    }
    ~Child()
    {
        end();
        if (m_drain.joinable())
            m_drain.join();
        if (m_output >= 0)
            close(m_output);
    }
    bool started() const { return m_pid > 0; }
    // Ends the process (at once, if it has not ended itself) and gives the processor time it used:
    // user and system, of all its threads.
    double end()
    {
        if (m_pid <= 0)
            return 0;
        kill(m_pid, SIGKILL);
        rusage usage {};
        int status = 0;
        while (wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) { }
        m_pid = -1;
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // Reads and drops the rest of the output from now on, so that the child never waits on a full
    // pipe.
    void drainOutput()
    {
        m_drain = std::thread([fd = m_output] {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) { }
        });
    }

    // Reads the child's output until a line that holds `text` (true), the end of the output or the
    // time passing (false); `line` gets that line.
    bool waitForLine(const std::string& text, double seconds, std::string* line = nullptr)
    {
        auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (size_t at; (at = m_pending.find('\n')) != std::string::npos;) {
                std::string one = m_pending.substr(0, at);
                m_pending.erase(0, at + 1);
                if (one.find(text) != std::string::npos) {
                    if (line)
                        *line = one;
                    return true;
                }
            }
            int left = static_cast<int>(std::chrono::duration<double, std::milli>(end - SteadyClock::now()).count());
            if (left <= 0)
                return false;
            pollfd fd { m_output, POLLIN, 0 };
            if (poll(&fd, 1, left) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = read(m_output, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_pending.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_pending;
    std::thread m_drain;
};

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& changes)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : changes)
            replaced = replaced || entry.starts_with(name + "=");
        if (!replaced)
            out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        out.push_back(name + "=" + value);
    return out;
}

struct Run {
    double wall = 0; // seconds from starting the process to its line saying the rows are shown
    double processor = 0; // seconds of processor time it used until then (and its end)
};

// One start of the process until it said its rows are shown; none when it failed.
std::optional<Run> timeToRows(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    auto start = SteadyClock::now();
    Child child(arguments, environment);
    if (!child.started() || !child.waitForLine(RowsShown, SecondsToWait))
        return std::nullopt;
    Run run;
    run.wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    run.processor = child.end();
    return run;
}

// The stand-in's world at a Saturday evening's hour in the service's time zone (UTC+8), 21:00 on 19
// December 2026 (13:00 UTC), in seconds since 1970, and crowded: with the density below about 600
// matches are being played, whatever the hour of the run, and every run sees the same world.
constexpr const char* EveningClock = "1797685200";
constexpr const char* EveningDensity = "50";
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--app") == 0)
        return runApp();

    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    if (rounds <= 0)
        rounds = 15;
    if (!std::getenv("DISPLAY")) {
        std::printf("no display: run under xvfb-run -a, as a desktop window starts\n");
        return 1;
    }
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path bare = self.parent_path() / "bench_start_up_bare";
    const std::filesystem::path standin = self.parent_path().parent_path() / "kaxolin-standin";
    if (!std::filesystem::exists(bare) || !std::filesystem::exists(standin)) {
        std::printf("needs %s and %s (the release preset builds both)\n", bare.c_str(), standin.c_str());
        return 1;
    }
    // Every process in a home of its own, without a session bus (neither side may start one).
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("kaxolin-start-up-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "standin");
    struct Cleanup {
        std::filesystem::path home;
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        }
    } cleanup { home };

    auto quiet = environmentWith({ { "HOME", home.string() }, { "XDG_CONFIG_HOME", (home / "config").string() },
        { "XDG_DATA_HOME", (home / "data").string() }, { "XDG_CACHE_HOME", (home / "cache").string() },
        { "DBUS_SESSION_BUS_ADDRESS", "disabled:" }, { "NO_AT_BRIDGE", "1" } });
    Child server({ standin.string(), "--port", "0", "--data", (home / "standin").string(), "--density", EveningDensity, "--clock-start", EveningClock }, quiet);
    std::string listening;
    if (!server.started() || !server.waitForLine("listening on ", SecondsToWait, &listening)) {
        std::printf("the stand-in did not start\n");
        return 1;
    }
    server.drainOutput();
    const std::string root = listening.substr(listening.find("http"));
    auto appEnvironment = quiet;
    appEnvironment.push_back("KAXOLIN_API_ROOT=" + root);
    const std::vector<std::string> app = { self.string(), "--app" };
    const std::vector<std::string> bareWindow = { bare.string(), root + "v3/score?mt=0" };

    // A first run of each, so that both find the files they read in the page cache.
    if (!timeToRows(app, appEnvironment) || !timeToRows(bareWindow, quiet)) {
        std::printf("a first run did not show its rows\n");
        return 1;
    }
    std::printf("start-up to the first frame with live rows, %d rounds\n  load before: %s\n", rounds, benchsupport::loadAverage().c_str());
    std::vector<double> appTimes, bareTimes, ratios, ratiosWithoutDelay, appProcessor, bareProcessor, processorRatios;
    for (int round = 0; round < rounds; ++round) {
        std::optional<Run> appRun, bareRun;
        // The side that starts first turns from round to round.
        if (round % 2 == 0) {
            bareRun = timeToRows(bareWindow, quiet);
            appRun = timeToRows(app, appEnvironment);
        } else {
            appRun = timeToRows(app, appEnvironment);
            bareRun = timeToRows(bareWindow, quiet);
        }
        if (!appRun || !bareRun) {
            std::printf("round %d: a process did not show its rows\n", round);
            return 1;
        }
        appTimes.push_back(appRun->wall);
        bareTimes.push_back(bareRun->wall);
        ratios.push_back(appRun->wall / bareRun->wall);
        ratiosWithoutDelay.push_back((appRun->wall - LiveBroadcastViewController::FirstLoadDelay) / bareRun->wall);
        appProcessor.push_back(appRun->processor);
        bareProcessor.push_back(bareRun->processor);
        processorRatios.push_back(appRun->processor / bareRun->processor);
    }
    std::printf("  load after:  %s\n", benchsupport::loadAverage().c_str());
    std::printf("  %-44s %-26s %s\n", "", "wall", "processor");
    auto print = [](const char* name, const std::vector<double>& wall, const std::vector<double>& processor) {
        auto t = benchsupport::spreadOf(wall);
        auto p = benchsupport::spreadOf(processor);
        std::printf("  %-44s %8.1f ms [%.1f-%.1f]  %8.1f ms [%.1f-%.1f]\n", name, t.median * 1e3, t.low * 1e3, t.high * 1e3, p.median * 1e3, p.low * 1e3, p.high * 1e3);
    };
    print("bare SDL + cairo window: fetch, parse, draw", bareTimes, bareProcessor);
    print("the app", appTimes, appProcessor);
    auto r = benchsupport::spreadOf(ratios);
    auto w = benchsupport::spreadOf(ratiosWithoutDelay);
    auto c = benchsupport::spreadOf(processorRatios);
    std::printf("start-up / bare window, wall: %.2fx [%.2f-%.2f]\n", r.median, r.low, r.high);
    std::printf("start-up without the specified %.2f s delay / bare window, wall: %.2fx [%.2f-%.2f] (goal: at most 1.2x)%s\n",
        LiveBroadcastViewController::FirstLoadDelay, w.median, w.low, w.high, w.median <= 1.2 ? "" : "  NOT MET");
    std::printf("start-up / bare window, processor time: %.2fx [%.2f-%.2f] (goal: at most 1.5x)%s\n", c.median, c.low, c.high, c.median <= 1.5 ? "" : "  NOT MET");
    return 0;
}
