#pragma once

#include "standin/Clock.h"
#include "standin/Context.h"
#include "standin/Faults.h"
#include "standin/Operation.h"
#include "standin/ServiceConfig.h"
#include "standin/Sessions.h"
#include "standin/Users.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace standin {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: a free port, chosen when the server binds
    std::uint64_t seed = 1;
    int userCount = 50;
    // How many matches a day, against the normal ~55 (a crowded world always has several live).
    double matchDensity = 1.0;
    // Where the state is kept across restarts; empty for memory only.
    std::filesystem::path dataDir;
    double tokenLifetime = 7200; // seconds of the stand-in clock
    ServiceConfig config;
    // The verification code every "send code" operation hands out; empty for a random one, which
    // is printed on the console.
    std::string fixedVerifyCode;
    bool quiet = false; // no console lines (tests)
    // Whether connections stay open between calls. Tests turn it off, so that stopping the server
    // does not wait for idle connections of the client to time out.
    bool keepAlive = true;
    // Seconds a connection has to send a whole request head (from its opening, or from the answer
    // before); a client that takes longer is cut off, and no slow client holds up other calls.
    double headDeadline = 5.0;
    // Whether answers of operations that only read are kept and given again to the same call
    // (same operation, parameters but "request_time" and "token", and user) until the world
    // changes or the clock enters another second. The executable turns it on; tests that change
    // the world behind the server's back leave it off.
    bool answerCache = false;
    // Tests: runs on the writing thread just before each write of the state file, so that a test
    // can hold a write open and see what waits for it.
    std::function<void()> beforeStateWrite;
};

// The stand-in of the service: routes each call to the operation its modules registered, in the
// service's envelope, with the sign-in check, faults and persistence in front of the handlers.
//
// Threads: the HTTP server answers on a pool of threads. The world (users, sessions, every
// module's state) is behind one reader-writer lock: handlers registered with Access::Reads share
// it, those with Access::Changes and the modules' advance() hold it alone.
class Server {
public:
    explicit Server(ServerOptions options, Clock clock = Clock::real());
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Adds a module before start(): its operations are registered and its saved state restored
    // at start(). Returns the module.
    template<typename T>
    T& addModule(std::unique_ptr<T> module)
    {
        T& result = *module;
        addModuleImpl(std::move(module));
        return result;
    }
    Module* module(std::string_view name) const { return m_context.module(name); }

    // Binds and serves on a background thread; returns the port, or 0 when the state file cannot be
    // used or binding failed (failure() says which).
    int start();
    // Binds and serves on the calling thread until stop() (the executable); false at once when the
    // state file cannot be used or binding failed.
    bool run();
    // Why start() or run() failed: a state file that is there but cannot be used (named, with the
    // field at fault) or the address that could not be bound. Empty while all is well. A server whose
    // state file cannot be used answers every call with 503 and never writes the file.
    const std::string& failure() const { return m_failure; }
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"; the API root the app uses is root() + "/".
    std::string root() const { return m_context.root(); }

    // One call as the HTTP front end passes it on: faults, the token check, the world lock, the
    // handler, saving. Usable in-process without HTTP (tests, benchmarks).
    Answer dispatch(Call call);
    // Runs every module's advance() to the clock's now, alone.
    void advance();
    // Writes the state file now (after changing calls it is written anyway). False on failure.
    bool save();

    Clock& clock() { return m_clock; }
    Users& users() { return m_users; }
    Sessions& sessions() { return m_sessions; }
    Faults& faults() { return m_faults; }
    Context& context() { return m_context; }
    OperationTable& operations() { return m_operations; }
    const ServerOptions& options() const { return m_options; }
    // Runs `work` with the world lock held alone (tests that look at or change the state).
    template<typename F>
    auto withWorld(F&& work)
    {
        std::unique_lock lock(m_world);
        ++m_generation;
        return work();
    }

    // Prints a line on the console unless quiet (verification codes, the port).
    void say(const std::string& line) const;

private:
    class Http;
    void addModuleImpl(std::unique_ptr<Module> module);
    // Registers the operations and restores the state; false when the state file cannot be used.
    bool prepare();
    // Restores the state from the data folder; the problem when a state file is there but cannot
    // be used (not a regular file, unreadable, not JSON, a value not of its type).
    std::optional<std::string> load();
    // The state as the file keeps it; with the world lock held (shared is enough).
    nlohmann::json snapshot() const;
    // Writes a snapshot to the state file unless a newer one is there already; outside the world
    // lock. False on failure.
    bool writeState(const nlohmann::json& state, std::uint64_t sequence);
    void advanceIfDue();
    Answer checkedCall(const Operation& operation, Call& call);
    // The handler's answer; a handler that throws answers 500 (operations and resources alike).
    Answer runHandler(const Operation& operation, const Call& call) const;
    // The key of a reading call in the answer cache.
    static std::string cacheKey(const Call& call);
    std::optional<Answer> cachedAnswer(const std::string& key, double now);
    void keepAnswer(const std::string& key, double now, const Answer& answer);

    ServerOptions m_options;
    Clock m_clock;
    Users m_users;
    Sessions m_sessions;
    Faults m_faults;
    Context m_context;
    OperationTable m_operations;
    std::vector<std::unique_ptr<Module>> m_modules;
    std::shared_mutex m_world;
    std::mutex m_advanceMutex;
    double m_lastAdvance = 0;
    bool m_prepared = false;
    std::string m_stateProblem; // set once by prepare(), read-only after
    // Snapshots of the state are numbered as they are taken (under the world lock) and written in
    // turn; an older one is never written over a newer.
    std::atomic<std::uint64_t> m_snapshots = 0;
    std::mutex m_saveMutex;
    std::uint64_t m_written = 0; // the last snapshot written; guarded by m_saveMutex
    std::string m_failure;
    // Bumped whenever the world may have changed (changing calls, advance, withWorld): cached
    // answers of an older generation are stale.
    std::atomic<std::uint64_t> m_generation = 0;
    std::mutex m_cacheMutex;
    std::uint64_t m_cacheGeneration = 0; // guarded by m_cacheMutex, as are the two below
    std::int64_t m_cacheSecond = 0;
    std::unordered_map<std::string, Answer> m_cache;
    int m_port = 0;
    std::unique_ptr<Http> m_http;
};

} // namespace standin
