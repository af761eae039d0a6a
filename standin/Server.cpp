#include "standin/Server.h"

#include "standin/HttpFront.h"
#include "standin/core/WireDecoding.h"

#include <iostream>
#include <system_error>

namespace standin {

namespace {

const char* kUnavailablePage = "<!DOCTYPE html>\n<html><head><title>503 Service Unavailable</title></head>"
                               "<body><h1>503 Service Unavailable</h1><p>The service is busy. Please try again "
                               "later.</p></body></html>\n";

Answer faultAnswer(Faults::Kind kind)
{
    switch (kind) {
    case Faults::Kind::UpdateRequired:
        return Answer::failure(777, "NEED_UPDATE_APP");
    case Faults::Kind::Maintenance:
        return Answer::failure(888, "SERVER_UNDER_MAINTENANCE");
    case Faults::Kind::InvalidToken:
        return Answer::failure(401, "INVALID_TOKEN", 401);
    case Faults::Kind::Expired:
        return Answer::failure(401, "TOKEN_EXPIRED", 401);
    case Faults::Kind::Unavailable:
        return Answer::raw("text/html; charset=utf-8", kUnavailablePage, 503);
    }
    return Answer::failure(500, "未知故障", 500);
}

// A change refused before it was made because the stand-in is stopping.
Answer stoppingAnswer()
{
    return Answer::failure(503, "服务正在停止，请稍后再试", 503);
}

} // namespace

Server::Server(ServerOptions options, Clock clock)
    : m_options(std::move(options))
    , m_clock(std::move(clock))
    , m_uploads(DataFolder::pictureFolder(m_options.dataDir), m_options.uploadBytesPerUser)
    , m_sessions(m_options.tokenLifetime)
    , m_context(m_clock, m_users, m_options.seed, &m_storage, &m_uploads)
{
    m_users.generate(m_options.seed, m_options.userCount);
    m_users.setStorage(&m_storage);
    m_sessions.setStorage(&m_storage);
    m_uploads.setStorage(&m_storage);
    m_storage.setBeforeCommit(m_options.beforeCommit);
    m_storage.whenToSay([this](const std::string& line) { say(line); });
}

Server::~Server()
{
    stop();
    // What was changed is committed before the server goes.
    m_storage.close();
}

void Server::addModuleImpl(std::unique_ptr<Module> module)
{
    m_context.addModule(*module);
    m_modules.push_back(std::move(module));
}

bool Server::prepare()
{
    if (m_prepared)
        return m_stateProblem.empty();
    m_prepared = true;
    for (auto& module : m_modules)
        module->registerOperations(m_operations);
    if (auto problem = m_folder.open()) {
        // Nothing is served and nothing written, so the files stay as they are for their owner to
        // mend.
        m_stateProblem = *problem;
        m_failure = *problem;
        return false;
    }
    m_lastAdvance = m_clock.now();
    std::unique_lock lock(m_world);
    advanceModules();
    return true;
}

void Server::restoreWorld()
{
    // What was ended before is committed (or failed) first, so the database holds all there is.
    m_storage.flush();
    if (auto problem = m_folder.load()) {
        // Every call answers 503 from now on.
        m_brokenProblem = *problem;
        m_broken = true;
        return;
    }
    m_storage.recovered();
}

void Server::advanceModules()
{
    ++m_generation;
    m_storage.beginChange();
    try {
        for (auto& module : m_modules)
            module->advance(m_clock);
    } catch (const std::exception& failure) {
        m_storage.abandonChange();
        say(std::string("a step of the simulation failed: ") + failure.what());
        restoreWorld();
        return;
    }
    // Nobody waits for the step's writes: the next change is committed after them.
    m_storage.endChange();
}

int Server::start()
{
    if (!prepare())
        return 0;
    makeHttp();
    m_port = m_http->bind(m_options.host, m_options.port);
    if (m_port <= 0) {
        m_failure = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        std::lock_guard lock(m_httpMutex);
        m_http.reset();
        return 0;
    }
    m_context.setRoot("http://" + m_options.host + ":" + std::to_string(m_port));
    if (!m_http->startThread()) {
        m_failure = "cannot serve on " + m_options.host + ":" + std::to_string(m_port);
        m_port = 0;
        return 0;
    }
    return m_port;
}

bool Server::run()
{
    if (!prepare())
        return false;
    makeHttp();
    m_port = m_http->bind(m_options.host, m_options.port);
    if (m_port <= 0) {
        m_failure = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    m_context.setRoot("http://" + m_options.host + ":" + std::to_string(m_port));
    say("kaxolin-standin listening on " + root() + "/");
    return m_http->listenHere();
}

void Server::makeHttp()
{
    std::lock_guard lock(m_httpMutex);
    m_http = std::make_unique<HttpFront>(*this);
    // Asked to stop before it served: it ends as soon as it begins.
    if (m_stopRequested)
        m_http->stop();
}

void Server::stop()
{
    std::lock_guard lock(m_httpMutex);
    m_stopRequested = true;
    if (m_http)
        m_http->stop();
}

void Server::say(const std::string& line) const
{
    if (m_options.quiet)
        return;
    std::cout << line << std::endl;
}

void Server::advanceIfDue()
{
    double now = m_clock.now();
    {
        std::lock_guard guard(m_advanceMutex);
        // The simulation moves in steps of at least one second of the stand-in's time (a stepped
        // clock moves whenever a test steps it).
        if (now - m_lastAdvance < 1.0 && !(m_clock.isStepped() && now != m_lastAdvance))
            return;
        m_lastAdvance = now;
    }
    std::unique_lock lock(m_world);
    advanceModules();
}

void Server::advance()
{
    {
        std::lock_guard guard(m_advanceMutex);
        m_lastAdvance = m_clock.now();
    }
    std::unique_lock lock(m_world);
    advanceModules();
}

Answer Server::dispatch(Call call)
{
    if (!prepare())
        return Answer::failure(503, m_stateProblem, 503);
    if (m_broken) {
        std::shared_lock lock(m_world);
        return Answer::failure(503, m_brokenProblem, 503);
    }
    if (auto bad = core::WireDecoding::invalidText(call))
        return *bad;
    if (call.version.empty()) {
        auto [resource, rest] = m_operations.findResource(call.path);
        if (!resource || call.httpMethod == "POST")
            return Answer::failure(404, "地址不存在：" + call.path, 404);
        call.path = rest;
        call.now = m_clock.now();
        std::shared_lock lock(m_world);
        return runHandler(*resource, call);
    }
    const Operation* operation = m_operations.find(call.version, call.path);
    if (!operation)
        return Answer::failure(404, "未知操作：" + call.version + "/" + call.path, 404);
    if (auto fault = m_faults.take(call.version, call.path))
        return faultAnswer(*fault);
    advanceIfDue();
    call.now = m_clock.now();
    return checkedCall(*operation, call);
}

std::optional<Answer> Server::refusalBeforeBody(Call call)
{
    if (!prepare() || m_broken || call.version.empty() || !call.has("token"))
        return std::nullopt;
    const Operation* operation = m_operations.find(call.version, call.path);
    if (!operation || operation->signIn == SignIn::Unchecked)
        return std::nullopt;
    call.now = m_clock.now();
    std::shared_lock lock(m_world);
    return checkSignIn(*operation, call);
}

Answer Server::runHandler(const Operation& operation, const Call& call) const
{
    try {
        return operation.handler(call);
    } catch (const std::system_error& error) {
        // No file may be opened now (the open-file limit): busy, not missing.
        if (error.code() == std::errc::too_many_files_open || error.code() == std::errc::too_many_files_open_in_system)
            return Answer::failure(503, "服务繁忙，请稍后再试", 503);
        std::string address = call.version.empty() ? call.path : call.version + "/" + call.path;
        say("handler of " + address + " failed: " + error.what());
        return Answer::failure(500, "服务器内部错误", 500);
    } catch (const std::exception& error) {
        std::string address = call.version.empty() ? call.path : call.version + "/" + call.path;
        say("handler of " + address + " failed: " + error.what());
        return Answer::failure(500, "服务器内部错误", 500);
    }
}

std::optional<Answer> Server::checkSignIn(const Operation& operation, Call& call) const
{
    auto token = call.params.find("token");
    if (token == call.params.end()) {
        if (operation.signIn == SignIn::Required)
            return Answer::failure(401, "LOGIN_REQUIRED", 401);
        return std::nullopt;
    }
    std::int64_t userId = 0;
    auto check = m_sessions.check(token->second, call.now, &userId);
    if (check == Sessions::Check::Valid && m_users.find(userId)) {
        call.userId = userId;
        return std::nullopt;
    }
    if (operation.signIn == SignIn::Unchecked)
        return std::nullopt;
    if (check == Sessions::Check::Expired)
        return Answer::failure(401, "TOKEN_EXPIRED", 401);
    return Answer::failure(401, "INVALID_TOKEN", 401);
}

Answer Server::checkedCall(const Operation& operation, Call& call)
{
    if (!operation.changes(call.httpMethod)) {
        std::string key;
        // A call without a token is answered from the kept answers without the world lock: every
        // reading call would otherwise meet every other at the lock.
        if (m_options.answerCache && !call.has("token")) {
            key = AnswerCache::keyOf(call);
            if (auto kept = m_answers.find(key, call.now))
                return *kept;
        }
        Answer answer;
        std::uint64_t generation = 0;
        {
            std::shared_lock lock(m_world);
            // The call's instant is when it runs: it may have waited here behind a change (changes
            // are let in first), long on a crowded processor or a fast clock.
            call.now = m_clock.now();
            generation = m_generation;
            if (auto refused = checkSignIn(operation, call))
                return *refused;
            if (m_options.answerCache && key.empty()) {
                key = AnswerCache::keyOf(call);
                if (auto kept = m_answers.find(key, call.now))
                    return *kept;
            }
            answer = runHandler(operation, call);
        }
        if (answer.later)
            answer = finish(answer, call);
        if (!m_options.answerCache)
            return answer;
        // The answer as kept goes out (compressed for clients that accept it).
        return m_answers.keep(key, call.now, answer, generation);
    }
    // A database no longer at its path keeps nothing: the change is refused before it is made.
    if (m_storage.isLost())
        return Answer::unsaved();
    if (m_refusingChanges)
        return stoppingAnswer();
    // What the change needs first (uploaded pictures decoded and kept) is done before it, so that
    // no call waits for it.
    if (operation.prepare) {
        if (auto refused = prepareChange(operation, call))
            return *refused;
    }
    // The change is made by this call's own thread, with the world lock held alone; the storage's
    // committing thread commits it, in one transaction with every other change ended meanwhile,
    // while this thread sleeps in Storage::waitFor with the lock let go.
    std::uint64_t ticket = 0;
    Answer answer;
    {
        std::unique_lock lock(m_world);
        // A stop that could not wait for it came while this call waited for the lock.
        if (m_refusingChanges)
            return stoppingAnswer();
        ++m_generation;
        call.now = m_clock.now();
        answer = runChange(operation, call, ticket);
    }
    // Acknowledged only once committed.
    if (ticket && !m_storage.waitFor(ticket))
        answer = notSaved();
    // Finished by this call's own thread, outside the world lock.
    if (answer.later)
        answer = finish(answer, call);
    answer.ofChange = true;
    return answer;
}

std::optional<Answer> Server::prepareChange(const Operation& operation, Call& call)
{
    Answer prepared;
    try {
        {
            std::shared_lock lock(m_world);
            if (auto refused = checkSignIn(operation, call))
                return refused;
            prepared = operation.prepare(call);
        }
        if (prepared.later)
            prepared = prepared.later();
    } catch (const std::system_error& error) {
        // Nothing of the world was changed: refused as a change whose commit failed is.
        say("what " + call.version + "/" + call.path + " uploaded could not be kept: " + error.what());
        return Answer::unsaved();
    } catch (const std::exception& error) {
        say("the preparation of " + call.version + "/" + call.path + " failed: " + error.what());
        return Answer::failure(500, "服务器内部错误", 500);
    }
    if (prepared.kind == Answer::Kind::Failure)
        return prepared;
    return std::nullopt;
}

Answer Server::runChange(const Operation& operation, Call& call, std::uint64_t& ticket)
{
    if (auto refused = checkSignIn(operation, call))
        return *refused;
    m_storage.beginChange();
    Answer answer;
    try {
        answer = operation.handler(call);
    } catch (const std::exception& error) {
        // Neither the world nor the database keeps half a change.
        m_storage.abandonChange();
        say("handler of " + call.version + "/" + call.path + " failed: " + error.what());
        restoreWorld();
        return Answer::failure(500, "服务器内部错误", 500);
    }
    ticket = m_storage.endChange();
    return answer;
}

Answer Server::finish(const Answer& answer, const Call& call) const
{
    Operation written { [&answer](const Call&) { return answer.later(); }, Access::Reads, SignIn::Optional };
    return runHandler(written, call);
}

Answer Server::notSaved()
{
    std::unique_lock lock(m_world);
    ++m_generation;
    if (m_storage.isFailing()) {
        // Said once while commits fail (a full disk fails each until there is room again); a
        // database no longer at its path was said once, when it was found.
        if (auto problem = m_storage.failureToSay())
            say("a change could not be committed: " + *problem);
        restoreWorld();
    }
    return Answer::unsaved();
}

} // namespace standin
