#include "tests/standin/StandinProcess.h"

#include "tests/standin/DataFolderFixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace standintest {

namespace fs = std::filesystem;

fs::path StandinProcess::program()
{
    // Two levels up from the running test binary: /b/tests/run leads to /b/kaxolin-standin.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kaxolin-standin";
}

StandinProcess::StandinProcess(const fs::path& dataDir, const fs::path& console, std::optional<int> openFiles)
    : m_console(console)
{
    std::vector<std::string> arguments { program().string(), "--port", "0", "--data", dataDir.string(), "--verify-code", "123456" };
    if (openFiles) {
        // The shell sets the limit and becomes the stand-in ("$0" and "$@" are the arguments after
        // the script), so the process is the stand-in itself.
        arguments.insert(arguments.begin(), { "/bin/sh", "-c", "ulimit -n " + std::to_string(*openFiles) + " && exec \"$0\" \"$@\"" });
    }
    // These point into the strings of `arguments`, so the vector must not change from here until
    // the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters to port(): a listening line left by an earlier run would give it an old
    // port.
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open above, so both streams share one file offset and do not overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The signals the stand-in stops on must reach it, whatever this process blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without this flag the empty mask set above is ignored and the child inherits the caller's.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    if (posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

// SIGKILL also ends a child that signal() has stopped, so the blocking wait after it returns and
// no zombie stays behind.
StandinProcess::~StandinProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

int StandinProcess::port()
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(LimitSeconds);
    const std::string said = "kaxolin-standin listening on http://127.0.0.1:";
    while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
        std::string text = console();
        auto at = text.find(said);
        // The file may be read while the line is half written. Waiting for the slash after the
        // number keeps "80" from being taken for 8080.
        if (at != std::string::npos && text.find('/', at + said.size()) != std::string::npos)
            return std::atoi(text.c_str() + at + said.size());
        // A child that ended early stops the polling at once. Its status is dropped here, so a
        // later waitForEnd() returns nothing.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

void StandinProcess::signal(int number)
{
    if (m_pid > 0)
        ::kill(m_pid, number);
}

// `seconds` counts from this call, not from the spawn, and is left untouched when the time runs
// out. An exit code is returned as it is, a death by signal as 128 plus its number: 137 for
// SIGKILL (9).
std::optional<int> StandinProcess::waitForEnd(double& seconds)
{
    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::duration<double>(LimitSeconds);
    while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::string StandinProcess::console() const
{
    return DataFolderFixture::contentsOf(m_console);
}

std::size_t StandinProcess::openSockets() const
{
    std::size_t sockets = 0;
    std::error_code error;
    if (m_pid <= 0)
        return 0;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error)) {
        // A descriptor closed since the listing sets `error` and is not counted.
        auto target = fs::read_symlink(entry.path(), error);
        sockets += !error && target.string().starts_with("socket:");
    }
    return sockets;
}

std::optional<double> StandinProcess::processorSeconds() const
{
    if (m_pid <= 0)
        return std::nullopt;
    // /proc/<pid>/stat: the fields after the name (which may hold blanks) in parentheses; user
    // and system time are the 14th and 15th fields, in clock ticks.
    std::string stat = DataFolderFixture::contentsOf("/proc/" + std::to_string(m_pid) + "/stat");
    // The last parenthesis is the one to find, as the name may itself contain one.
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    long long user = 0, system = 0;
    // Counting starts at 3 because the number and the name are the first two fields. With 100
    // ticks a second, 250 user and 50 system ticks give 3.0.
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::atoll(field.c_str());
        if (index == 15) {
            system = std::atoll(field.c_str());
            return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
    }
    return std::nullopt;
}

} // namespace standintest
