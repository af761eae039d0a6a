#pragma once

#include "standin/AnswerCache.h"
#include "standin/Clock.h"
#include "standin/Context.h"
#include "standin/DataFolder.h"
#include "standin/Faults.h"
#include "standin/Operation.h"
#include "standin/ServiceConfig.h"
#include "standin/Sessions.h"
#include "standin/Uploads.h"
#include "standin/Users.h"
#include "standin/WorldLock.h"
#include "standin/storage/Storage.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace standin {

class HttpFront;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: a free port, chosen when the server binds
    std::uint64_t seed = 1;
    int userCount = 50;
    // How many matches a day, against the normal ~55 (a crowded world always has several live).
    double matchDensity = 1.0;
    // Where the state is kept across restarts (the database "standin.db" and the folder of uploaded
    // pictures "pictures"); empty for memory only.
    std::filesystem::path dataDir;
    // The most bytes of pictures one user may upload.
    std::int64_t uploadBytesPerUser = Uploads::DefaultBytesPerUser;
    double tokenLifetime = 7200; // seconds of the stand-in clock
    ServiceConfig config;
    // The verification code every "send code" operation hands out; empty for a random one, which
    // is printed on the console.
    std::string fixedVerifyCode;
    bool quiet = false; // no console lines (tests)
    // Whether connections stay open between calls. Tests turn it off, so that stopping the server
    // does not wait for idle connections of the client to time out.
    bool keepAlive = true;
    // Seconds a connection has to send a request's head (from its opening, or from the answer
    // before), and a body's grace before its rate counts; a client that takes longer is cut off
    // (408), and no slow client holds up other calls. Time the stand-in itself was behind (the
    // request waiting unread in the socket) is not counted.
    double requestDeadline = 5.0;
    // Seconds a client has before its rate of taking an answer counts; one that takes too little
    // is cut off.
    double writeDeadline = 5.0;
    // The least bytes a second a body must arrive at, and an answer be taken at, on average from
    // the end of its grace; and the most seconds a client may be silent beyond what its last step of
    // bytes earned at that rate (a system that acknowledges a reader's bytes in large steps is judged
    // by its average, a client that stops is cut). 32 KB/s is a sixth of a slow phone upload (a 4 MB
    // picture at 200 KB/s goes through, a 60 MB body at 2 MB/s too), while a byte-a-second sender is
    // cut at its grace.
    double minimumRate = 32 * 1024;
    double rateWindow = 5.0;
    // The most bytes the HTTP front holds at once for the bodies of requests as far as they have
    // come and the answers clients have not yet taken, all connections together; past it a request
    // is answered 503 and its connection closed. An eighth of it is kept for small bodies and answers
    // (ByteBudget), and the answer of a change made is never refused.
    std::size_t heldBytes = 192 * 1024 * 1024;
    // The most connections open at once; fewer where the open-file limit leaves less room. Past it,
    // new connections wait to be taken, none is refused.
    std::size_t maximumConnections = 10000;
    // Whether answers of operations that only read are kept and given again to the same call
    // (same operation, parameters but "request_time" and "token", and user) until the world
    // changes or the clock enters another second. The executable turns it on; tests that change
    // the world behind the server's back leave it off.
    bool answerCache = false;
    // Tests: runs on the committing thread just before each commit, so that a test can
    // hold a commit open and see what waits for it.
    std::function<void()> beforeCommit;
};

// The stand-in of the service: routes each call to the operation its modules registered, in the
// service's envelope, with the sign-in check, faults and persistence in front of the handlers, and
// starts and stops serving. Its parts: the HTTP front end (HttpFront) that hands it the calls, the
// data folder (DataFolder) that opens the database and reads the world back, and the kept answers
// of reading calls (AnswerCache). An answer is the operation's keys beside "result":"ok", or
// {"result":"failure","status":N,"error":text}: an unknown operation answers a 404 failure, bad
// input a 400 one with a readable message, a handler that throws a 500 one; a missing picture or
// page answers 404 in the HTTP status too.
//
// Threads: the HTTP front end answers on a pool of threads. The world (users, sessions, every
// module's state) is behind one reader-writer lock: handlers registered with Access::Reads share
// it, those that change it (and the modules' advance()) hold it alone. What users make is kept in
// the database (Storage): a change writes its rows as it changes the world, and its answer goes
// out once they are committed. A changing call's own thread makes its change under the lock; the
// storage's committing thread commits it with the changes of other calls ended meanwhile (one
// transaction), while the call's thread sleeps outside the world lock until it is committed.
//
// A data folder taken away while it runs (the folder deleted or renamed, standin.db deleted or
// replaced): the storage finds the file at the path is no longer the one open at the next commit,
// which is refused ("未能保存，请重试", status 500) as a change whose commit failed is, with the world
// read back as the open file holds it. It is said once on the console (the log under scripts/run),
// naming the path, and every later change is refused before it is made, while reads go on; stop()
// ends it cleanly, writing nothing at the path. The log "standin.db-wal" deleted alone is no such
// thing: the commit that finds it gone is acknowledged once what the log held is copied into the
// file and a new log made (said once), and changes go on.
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

    // Binds and serves on a background thread; returns the port, or 0 when the database (or a
    // state file to import) cannot be used or binding failed (failure() says which).
    int start();
    // Binds and serves on the calling thread until stop() (the executable); false at once when the
    // database cannot be used or binding failed.
    bool run();
    // Why start() or run() failed: a database or a state file to import that is there but cannot be
    // used (named, with what is wrong) or the address that could not be bound. Empty while all is
    // well. A server whose database cannot be used answers every call with 503 and never writes the
    // file.
    const std::string& failure() const { return m_failure; }
    // Stops serving, from any thread, also before start() or run() has bound: no call is taken
    // after it, and the calls being answered are answered (their changes committed) before start()'s
    // thread or run() ends. The database is closed (its log copied into the file) with the server.
    void stop();
    // From now on every change not yet made is refused (503, the stand-in stopping) before it is
    // made; one made already is committed and answered. A stop whose calls have not ended in time
    // calls it, so that it waits only for changes made. Any thread.
    void refuseChanges() { m_refusingChanges = true; }
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"; the API root the app uses is root() + "/".
    std::string root() const { return m_context.root(); }

    // The refusal of a call, known from its target before its body is read: a token that is not a
    // valid session's (given in the target, it wins over any in the body) for an operation that
    // checks it. None when the body is to be read.
    std::optional<Answer> refusalBeforeBody(Call call);
    // One call as the HTTP front end passes it on: faults, the token check, the world lock, the
    // handler, the commit of what it changed. Usable in-process without HTTP (tests, benchmarks).
    Answer dispatch(Call call);
    // Runs every module's advance() to the clock's now, alone.
    void advance();

    Clock& clock() { return m_clock; }
    Users& users() { return m_users; }
    Sessions& sessions() { return m_sessions; }
    Faults& faults() { return m_faults; }
    Context& context() { return m_context; }
    OperationTable& operations() { return m_operations; }
    Storage& storage() { return m_storage; }
    Uploads& uploads() { return m_uploads; }
    const ServerOptions& options() const { return m_options; }
    // Runs `work` with the world lock held alone, as one change (tests and benchmarks that look at
    // or change the state): what it writes through the storage is committed before it returns.
    template<typename F>
    auto withWorld(F&& work)
    {
        std::unique_lock lock(m_world);
        ++m_generation;
        Change change(m_storage);
        return work();
    }

    // Prints a line on the console unless quiet (verification codes, the port).
    void say(const std::string& line) const;

private:
    friend class ServerProbe;

    // One change of the world as withWorld makes it: begun when made, committed when it ends.
    class Change {
    public:
        explicit Change(Storage& storage)
            : m_storage(storage)
        {
            m_storage.beginChange();
        }
        ~Change()
        {
            if (auto ticket = m_storage.endChange())
                m_storage.waitFor(ticket);
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        Storage& m_storage;
    };

    void addModuleImpl(std::unique_ptr<Module> module);
    // Makes the HTTP front end (stopped at once when stop() came first).
    void makeHttp();
    // Registers the operations and opens the database; false when it cannot be used.
    bool prepare();
    // After a change that failed half-way or could not be committed: the world as the database
    // holds it, or the server broken when it cannot be read. With the world lock held alone.
    void restoreWorld();
    // Every module's advance(), as a change; with the world lock held alone.
    void advanceModules();
    void advanceIfDue();
    Answer checkedCall(const Operation& operation, Call& call);
    // The sign-in check of a call (its user set); the answer when it is refused. Under the world lock.
    std::optional<Answer> checkSignIn(const Operation& operation, Call& call) const;
    // Runs the operation's preparation of a changing call (Preparation) before its change; the
    // answer when it refuses the call.
    std::optional<Answer> prepareChange(const Operation& operation, Call& call);
    // Runs a changing call's handler as one change of the storage, with the world lock held alone;
    // `ticket` is then the change's (0 when it wrote nothing).
    Answer runChange(const Operation& operation, Call& call, std::uint64_t& ticket);
    // The answer to a change whose commit failed, once the world is as the database holds it.
    Answer notSaved();
    // The answer its `later` part makes, outside the world lock (one that throws answers 500).
    Answer finish(const Answer& answer, const Call& call) const;
    // The handler's answer; a handler that throws answers 500 (operations and resources alike).
    Answer runHandler(const Operation& operation, const Call& call) const;

    ServerOptions m_options;
    Clock m_clock;
    Storage m_storage;
    Uploads m_uploads;
    Users m_users;
    Sessions m_sessions;
    Faults m_faults;
    Context m_context;
    OperationTable m_operations;
    std::vector<std::unique_ptr<Module>> m_modules;
    WorldLock m_world;
    DataFolder m_folder { *this, m_modules, m_world };
    std::mutex m_advanceMutex;
    double m_lastAdvance = 0;
    bool m_prepared = false;
    std::string m_stateProblem; // set once by prepare(), read-only after
    // Set (under the world lock, held alone) when the world could not be read back from the
    // database after a failed change: every call then answers 503.
    std::atomic<bool> m_broken = false;
    std::atomic<bool> m_refusingChanges = false; // refuseChanges()
    std::string m_brokenProblem; // guarded by m_world
    std::string m_failure;
    // Bumped whenever the world may have changed (changing calls, advance, withWorld): cached
    // answers of an older generation are stale.
    std::atomic<std::uint64_t> m_generation = 0;
    AnswerCache m_answers { m_generation };
    int m_port = 0;
    std::mutex m_httpMutex; // guards m_http's making against stop() from another thread
    bool m_stopRequested = false; // guarded by m_httpMutex
    std::unique_ptr<HttpFront> m_http;
};

} // namespace standin
