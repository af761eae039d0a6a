// The real `kaxolin` on a virtual X display (tests/on-display) against a loopback server that
// answers the start-up calls: the app launches, draws its root screen, reports its first frame,
// clears the badge with the service and, ended by SIGTERM, writes a screenshot. Skipped where Xvfb
// or the kaxolin executable (beside this test's folder) is missing.
#include "kit/base/Json.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/SourceTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* DeviceToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
// Real seconds the app may take to start on a slow machine.
constexpr double LaunchLimitSeconds = 90;
// Real seconds the app may take to end once asked (under a sanitizer, its leak check at exit).
constexpr double EndLimitSeconds = 60;

std::optional<fs::path> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The width and height a PNG file states in its header; none for anything else.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return std::nullopt;
    auto big = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]); };
    return std::pair { big(16), big(20) };
}

// The process that `parent` started and that runs `program` now (once it has executed it); none
// before, or once it has ended.
std::optional<pid_t> childRunning(pid_t parent, const fs::path& program)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (command) state ppid ...": the command may hold spaces and parentheses.
        std::string stat = readText(entry.path() / "stat");
        auto afterCommand = stat.rfind(')');
        if (afterCommand == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(afterCommand + 1));
        std::string state;
        pid_t parentOfEntry = 0;
        if (!(fields >> state >> parentOfEntry) || parentOfEntry != parent)
            continue;
        std::error_code unreadable;
        if (fs::read_symlink(entry.path() / "exe", unreadable) == program)
            return static_cast<pid_t>(std::stol(name));
    }
    return std::nullopt;
}

class AppEndToEndTest : public testsupport::PlatformTest {
protected:
    struct Seen {
        std::string path;
        std::string deviceId;
    };

    // Starts the program with the arguments, stdout and stderr into files; the child's id.
    // The server's threads run: the child only opens, duplicates and executes, nothing that
    // allocates.
    pid_t spawn(const std::vector<std::string>& arguments, const fs::path& out, const fs::path& err)
    {
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }

    // Waits (real time, bounded) until `done` holds while the child runs; whether it held. The
    // child is left running, and unreaped when it has ended.
    bool waitWhileRunning(pid_t child, const std::function<bool()>& done, double seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            siginfo_t ended {};
            if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == child)
                return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }

    // Waits (real time, bounded) for the child to end; its exit status, or none when it had to be
    // stopped.
    std::optional<int> waitFor(pid_t child, double seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
        return std::nullopt;
    }

    std::mutex mutex;
    std::vector<Seen> seen;
};

TEST_F(AppEndToEndTest, TheAppStartsDrawsItsRootScreenAndTalksToTheService)
{
    fs::path onDisplay = testsupport::SourceTree::directory() / "tests" / "on-display";
    fs::path app = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kaxolin";
    if (!findProgram("Xvfb") || !findProgram("xauth") || !fs::exists(app))
        GTEST_SKIP() << "needs Xvfb, xauth and the kaxolin executable";

    testsupport::LoopbackServer server;
    // The app's main thread drives its calls and draws: on a loaded machine, under a sanitizer, it
    // can open a connection and then draw for seconds before it sends the call. The server waits
    // for it as long as the app may take to start, not the second it gives an in-process client.
    server.server().set_keep_alive_timeout(static_cast<time_t>(LaunchLimitSeconds));
    server.server().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            seen.push_back({ request.path, request.get_header_value("X-DEVICE-ID") });
        }
        response.set_content(R"({"result":"ok"})", "application/json");
    });
    server.start();

    fs::path snapshot = tempRoot / "first-frame.png";
    fs::path out = tempRoot / "out.txt";
    fs::path err = tempRoot / "err.txt";
    // A fresh installation in folders of its own, the file secure store: on-display gives it a
    // session bus address that starts no bus (see tests/CMakeLists.txt). The test ends it once it
    // has drawn and cleared the badge, however long that took in real time: a fixed run (it was
    // five seconds) missed the call on a loaded machine, where the app under a sanitizer takes
    // many seconds to start and to send it. Its own --seconds only bound a test that died.
    std::vector<std::string> arguments {
        onDisplay.string(), "-s", "-screen 0 800x1200x24",
        "/usr/bin/env",
        "KAXOLIN_API_ROOT=" + server.url("/"),
        "XDG_CONFIG_HOME=" + (tempRoot / "config").string(),
        "XDG_DATA_HOME=" + (tempRoot / "data").string(),
        "XDG_CACHE_HOME=" + (tempRoot / "cache").string(),
        app.string(), "--size", "375x667", "--push-token", DeviceToken,
        "--seconds", "300", "--snapshot", snapshot.string(), "--snapshot-scale", "1"
    };
    auto badgeCleared = [this] {
        std::lock_guard lock(mutex);
        return std::ranges::any_of(seen, [](const Seen& s) { return s.path.find("app/clear_badge") != std::string::npos; });
    };
    pid_t child = spawn(arguments, out, err);
    ASSERT_GT(child, 0);
    waitWhileRunning(
        child, [&] { return readText(out).find("first frame") != std::string::npos && badgeCleared(); }, LaunchLimitSeconds);
    // Ended as the desktop would end it: at once, on whatever screen, writing the screenshot; then
    // on-display stops its X server and ends with the app's status.
    if (auto running = childRunning(child, app))
        ::kill(*running, SIGTERM);
    auto status = waitFor(child, EndLimitSeconds);
    ASSERT_TRUE(status.has_value()) << "the app did not end; stderr: " << readText(err);
    EXPECT_EQ(*status, 0) << readText(err);

    std::string printed = readText(out);
    EXPECT_NE(printed.find("first frame"), std::string::npos) << printed;
    EXPECT_NE(printed.find("wrote " + snapshot.string()), std::string::npos) << printed;
    if (const char* keep = std::getenv("KAXOLIN_KEEP_SCREENSHOT"))
        fs::copy_file(snapshot, keep, fs::copy_options::overwrite_existing);
    auto size = pngSize(snapshot);
    ASSERT_TRUE(size.has_value()) << "no screenshot";
    EXPECT_EQ(*size, (std::pair<uint32_t, uint32_t> { 375, 667 }));

    std::lock_guard lock(mutex);
    auto clear = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.path.find("app/clear_badge") != std::string::npos; });
    ASSERT_NE(clear, seen.end()) << "the badge is cleared once the device token is known";
    EXPECT_EQ(clear->deviceId, DeviceToken);
}

// Where nothing can be saved (the home folder a plain file, or the app's folders read-only) the app
// still runs, and says so once on the console (and on the screen, StorageNoticeTest).
TEST_F(AppEndToEndTest, TheAppRunsWhereNothingCanBeSavedAndSaysSoOnce)
{
    fs::path app = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kaxolin";
    if (!fs::exists(app))
        GTEST_SKIP() << "needs the kaxolin executable";
    testsupport::LoopbackServer server;
    server.server().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& response) { response.set_content(R"({"result":"ok"})", "application/json"); });
    server.start();

    fs::path homeFile = tempRoot / "home-is-a-file";
    std::ofstream(homeFile) << "not a folder\n";
    fs::path readOnly = tempRoot / "read-only";
    for (const char* folder : { "config/kaxolin", "data/kaxolin", "cache/kaxolin" })
        fs::create_directories(readOnly / folder);
    for (const char* folder : { "config/kaxolin", "data/kaxolin", "cache/kaxolin" })
        fs::permissions(readOnly / folder, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        bool needsPermissions; // the superuser writes into read-only folders all the same
    } cases[] = {
        { "home is a plain file", { "HOME=" + homeFile.string() }, false },
        { "read-only folders", { "HOME=" + homeFile.string(), "XDG_CONFIG_HOME=" + (readOnly / "config").string(), "XDG_DATA_HOME=" + (readOnly / "data").string(), "XDG_CACHE_HOME=" + (readOnly / "cache").string() }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0)
            continue;
        fs::path out = tempRoot / "out.txt";
        fs::path err = tempRoot / "err.txt";
        std::vector<std::string> arguments { "/usr/bin/env", "-i", "KAXOLIN_API_ROOT=" + server.url("/"), "PATH=/usr/bin:/bin" };
        arguments.insert(arguments.end(), c.environment.begin(), c.environment.end());
        // The sanitizers' settings of the test run (their suppressions) reach the app too.
        for (const char* name : { "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "G_SLICE" }) {
            if (const char* value = std::getenv(name))
                arguments.push_back(std::string(name) + "=" + value);
        }
        arguments.insert(arguments.end(), { app.string(), "--headless", "--virtual-time", "--seconds", "3" });
        pid_t child = spawn(arguments, out, err);
        ASSERT_GT(child, 0);
        auto status = waitFor(child, LaunchLimitSeconds);
        ASSERT_TRUE(status.has_value()) << "the app did not end; stderr: " << readText(err);
        EXPECT_EQ(*status, 0) << readText(err);
        std::string said = readText(err);
        const std::string line = "settings and sign-in cannot be saved";
        auto first = said.find(line);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(line, first + 1), std::string::npos) << "once: " << said;
    }
    for (const char* folder : { "config/kaxolin", "data/kaxolin", "cache/kaxolin" })
        fs::permissions(readOnly / folder, fs::perms::owner_all);
}

}
