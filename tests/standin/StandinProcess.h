#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace standintest {

// A kaxolin-standin process (the executable beside the tests' folder, as the build makes it) on a
// data folder, its console in a file; killed when destroyed, if still running. Every wait is
// bounded.
class StandinProcess {
public:
    // Real seconds a stand-in process may take to start or to end (a sanitizer's build on a busy
    // machine is slow); waits go on as soon as their condition holds.
    static constexpr double LimitSeconds = 120;

    // The executable; it may be missing where only the tests were built.
    static std::filesystem::path program();

    // Starts the stand-in on `dataDir` on a port of its choosing; with `openFiles`, under that
    // open-file limit (soft and hard, as `ulimit -n` sets it in a shell that then becomes the
    // stand-in).
    StandinProcess(const std::filesystem::path& dataDir, const std::filesystem::path& console, std::optional<int> openFiles = std::nullopt);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The port it listens on, once it says so; 0 when it ended or did not say so in time.
    int port();
    pid_t pid() const { return m_pid; }
    void signal(int number);
    // Its exit status once it has ended (128 + the signal when a signal ended it), and the real
    // seconds it took from now; none when it did not end in time.
    std::optional<int> waitForEnd(double& seconds);
    // What it has written on its console (standard output and error) so far.
    std::string console() const;
    // The sockets it has open now (its listening socket among them); 0 once it ended.
    std::size_t openSockets() const;
    // Its processor time so far (user and system, every thread), in seconds; none once it ended.
    std::optional<double> processorSeconds() const;

private:
    std::filesystem::path m_console;
    pid_t m_pid = -1;
};

} // namespace standintest
