#include "standin/Server.h"

#include "standin/ConnectionStream.h"
#include "standin/HttpConnections.h"
#include "standin/HttpDate.h"
#include "standin/RequestHead.h"
#include "standin/core/WireDecoding.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <thread>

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

} // namespace

// The HTTP front end: connections wait for their request heads in HttpConnections' waiting room;
// a worker then checks the head (RequestHead: what HTTP asks to refuse and the library lets
// through) and runs cpp-httplib's request processing on the connection, whose one catch-all route
// per method decodes the call and hands it to dispatch. GET, HEAD and POST are served; another
// method known to HTTP answers 405 (with "Allow") on an address that is served, an unknown one 501.
// Every answer carries "Date"; one after which the connection closes says "Connection: close" and
// no "Keep-Alive".
class Server::Http {
public:
    // A worker waits this long for each further part of a body, or for the client to take the answer.
    static constexpr double ReadTimeout = 5.0;
    static constexpr double WriteTimeout = 5.0;
    // The largest body taken (a news post carries its pictures as Base64 text).
    static constexpr std::size_t PayloadLimit = 64 * 1024 * 1024;

    explicit Http(Server& owner)
        : m_owner(owner)
        , m_connections(connectionOptions(owner.m_options), [this](HttpConnections::Connection& connection) { return serveOne(connection); })
    {
        m_router.set_payload_max_length(PayloadLimit);
        // What the answers' "Keep-Alive" head tells clients: the connections' own limits.
        m_router.set_keep_alive_max_count(100000);
        m_router.set_keep_alive_timeout(static_cast<time_t>(std::max(1.0, std::floor(owner.m_options.headDeadline))));
        // A request that will be refused is refused before its body is asked for ("100 Continue")
        // or read.
        m_router.set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
            return refuseEarly(request, response) ? response.status : 100;
        });
        m_router.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            return refuseEarly(request, response) ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
        });
        m_router.set_post_routing_handler(finishHead);
        m_router.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            serve(request, response, nullptr);
        });
        // POST bodies are read by the handler itself: the library's own reading refuses form
        // bodies over 8 KB, and a news post carries its pictures as Base64 text in the form.
        m_router.Post(".*", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) { serve(request, response, &reader); });
    }
    ~Http() { stop(); }

    int bind(const std::string& host, int port) { return m_connections.bind(host, port); }

    void startThread()
    {
        m_thread = std::thread([this] {
            m_connections.run();
            m_ended = true;
        });
        // stop() only reaches a loop that has begun, so wait until it runs.
        while (!m_connections.isRunning() && !m_ended)
            std::this_thread::yield();
    }

    bool listenHere() { return m_connections.run(); }

    void stop()
    {
        m_connections.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void serve(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader)
    {
        Call call;
        call.httpMethod = request.method;
        for (const char* name : { "X-APP-TYPE", "X-APP-VERSION", "X-DEVICE-ID" }) {
            if (request.has_header(name))
                call.headers[name] = request.get_header_value(name);
        }
        core::WireDecoding::decodeTarget(request.target, call);
        // A request that declares no body has none (the library would read one until the
        // connection ends).
        if (!declaresBody(request))
            reader = nullptr;
        // A call is made only of a body read in full: one cut short or over the limit is refused
        // rather than handled with the parameters that happened to arrive.
        bool whole = true;
        if (reader && request.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> parts;
            whole = (*reader)(
                [&](const httplib::MultipartFormData& part) {
                    parts.push_back(part);
                    return true;
                },
                [&](const char* data, std::size_t length) {
                    if (!parts.empty())
                        parts.back().content.append(data, length);
                    return true;
                });
            for (auto& part : parts) {
                if (part.filename.empty())
                    call.params[part.name] = std::move(part.content);
                else
                    call.files.push_back(UploadedFile { part.name, part.filename, part.content_type, std::move(part.content) });
            }
        } else if (reader) {
            std::string body;
            whole = (*reader)([&](const char* data, std::size_t length) {
                body.append(data, length);
                return true;
            });
            core::WireDecoding::decodeForm(body, call.params);
        }
        if (!whole) {
            refuseBody(request, response);
            return;
        }
        Answer answer = m_owner.dispatch(std::move(call));
        response.status = answer.httpStatus;
        if (answer.kind == Answer::Kind::Raw) {
            if (answer.gzipBody && request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
                // Compressed once when the answer was kept; the library compresses only content
                // types without parameters, so these bytes go out as they are.
                response.set_header("Content-Encoding", "gzip");
                response.set_header("Vary", "Accept-Encoding");
                sendKept(request, response, answer.gzipBody, answer.contentType);
            } else if (answer.body) {
                sendKept(request, response, answer.body, answer.contentType);
            }
        } else {
            response.set_content(answer.serialise(), "application/json; charset=utf-8");
        }
    }

    // Kept bytes go out from where they are kept, without a copy into the response (the live feed
    // is over half a megabyte); a request for ranges of them gets the library's own handling.
    static void sendKept(const httplib::Request& request, httplib::Response& response, std::shared_ptr<const std::string> bytes, const std::string& contentType)
    {
        if (!request.ranges.empty() || bytes->empty()) {
            response.set_content(*bytes, contentType.c_str());
            return;
        }
        auto length = bytes->size();
        response.set_content_provider(length, contentType.c_str(), [bytes = std::move(bytes)](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
            return sink.write(bytes->data() + offset, count);
        });
    }

    // The answer to a body that was not read in full: 413 when its declared length is over the
    // limit, else 400 (cut short, or not in the form it claims). The connection closes after it.
    void refuseBody(const httplib::Request& request, httplib::Response& response) const
    {
        auto declared = request.get_header_value("Content-Length");
        bool overLimit = declared.size() > 12 || (!declared.empty() && std::stoull(declared) > PayloadLimit);
        Answer answer = overLimit ? tooLong() : Answer::failure(400, "请求体未能完整读取", 400);
        response.status = answer.httpStatus;
        response.set_header("Connection", "close");
        response.set_content(answer.serialise(), "application/json; charset=utf-8");
    }

    // Refuses, before any of the body is read: a method other than GET, HEAD and POST (405 where
    // the address is served, else what a GET of it answers), a "Content-Length" that is not one
    // plain number (400) or over the limit (413; the library would otherwise read the whole body
    // to skip it). True when it refused.
    bool refuseEarly(const httplib::Request& request, httplib::Response& response) const
    {
        if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
            Call call;
            call.httpMethod = request.method;
            core::WireDecoding::decodeTarget(request.target, call);
            std::string allowed = allowedMethods(call);
            // An unknown address runs no handler: its answer is the 404 a GET of it gets.
            Answer answer = allowed.empty() ? m_owner.dispatch(std::move(call)) : Answer::failure(405, "该地址不支持" + request.method + "请求", 405);
            response.status = answer.httpStatus;
            if (!allowed.empty())
                response.set_header("Allow", allowed);
            // A body the request may have brought is not read.
            if (declaresBody(request))
                response.set_header("Connection", "close");
            response.set_content(answer.serialise(), "application/json; charset=utf-8");
            return true;
        }
        auto count = request.get_header_value_count("Content-Length");
        if (count == 0)
            return false;
        auto value = request.get_header_value("Content-Length");
        bool digits = count == 1 && !value.empty() && value.size() <= 12
            && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        std::optional<Answer> refusal;
        if (!digits)
            refusal = Answer::failure(400, "Content-Length须为一个整数", 400);
        else if (std::stoull(value) > PayloadLimit)
            refusal = tooLong();
        if (!refusal)
            return false;
        response.status = refusal->httpStatus;
        response.set_header("Connection", "close");
        response.set_content(refusal->serialise(), "application/json; charset=utf-8");
        return true;
    }

    // The methods the call's address is served with: "GET, HEAD, POST" for an operation, "GET,
    // HEAD" for a resource (a picture, a page); empty for an unknown address.
    std::string allowedMethods(const Call& call) const
    {
        const auto& operations = m_owner.m_operations;
        if (!call.version.empty())
            return operations.find(call.version, call.path) ? "GET, HEAD, POST" : "";
        return operations.findResource(call.path).first ? "GET, HEAD" : "";
    }

    // Whether the request declares a body (RFC 9112 6.3): a transfer coding, or a length other than 0.
    static bool declaresBody(const httplib::Request& request)
    {
        return request.has_header("Transfer-Encoding") || (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
    }

    // The last word on an answer's head: its "Date", and "Connection: close" without "Keep-Alive"
    // when the connection ends after it (the library adds "Keep-Alive" to an answer that asked for
    // the close itself, and says nothing of the refusals after which the connection closes). The
    // body of a GET or HEAD is not read, so the connection ends after the answer to one that has
    // a body, which would otherwise be taken for the next request.
    static void finishHead(const httplib::Request& request, httplib::Response& response)
    {
        response.set_header("Date", HttpDate::now());
        bool bodyUnread = (request.method == "GET" || request.method == "HEAD") && declaresBody(request);
        if (bodyUnread || ConnectionStream::closesAfter(response.status) || response.get_header_value("Connection") == "close") {
            response.headers.erase("Connection");
            response.headers.erase("Keep-Alive");
            response.set_header("Connection", "close");
        }
    }

    // Writes the refusal of a request whose head is refused before the library reads it; the
    // connection closes after it.
    static void refuseHead(ConnectionStream& stream, const RequestHead& head)
    {
        int status = head.refusal();
        std::string body = Answer::failure(status, head.problem(), status).serialise();
        std::string text = "HTTP/1.1 " + std::to_string(status) + (status == 501 ? " Not Implemented" : " Bad Request")
            + "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size())
            + "\r\nContent-Type: application/json; charset=utf-8\r\nDate: " + HttpDate::now() + "\r\n\r\n";
        if (head.method() != "HEAD")
            text += body;
        stream.write(text.data(), text.size());
    }

    static Answer tooLong() { return Answer::failure(413, "请求体大于" + std::to_string(PayloadLimit) + "字节", 413); }

    static HttpConnections::Options connectionOptions(const ServerOptions& options)
    {
        HttpConnections::Options out;
        out.headDeadline = options.headDeadline;
        return out;
    }

    // One request on the connection; whether the connection may stay open.
    bool serveOne(HttpConnections::Connection& connection)
    {
        ConnectionStream stream(connection, ReadTimeout, WriteTimeout);
        RequestHead head(connection.received);
        if (head.refusal()) {
            refuseHead(stream, head);
            return false;
        }
        // Whether the client ends the connection is the head's to say: the library compares the
        // "Connection" options case-sensitively, and so closes after "keep-alive" from HTTP/1.0.
        bool closes = !m_owner.m_options.keepAlive || head.closesConnection();
        bool libraryCloses = false;
        bool answered = m_router.process_request(stream, closes, libraryCloses, nullptr);
        return answered && !closes && !stream.answerClosesConnection();
    }

    // cpp-httplib's server, used for its request processing and routing only.
    class Router : public httplib::Server {
    public:
        // The library writes an answer's bytes from a content provider only while it takes its
        // server for running, which it tells by the server's listening socket; this one never
        // listens (HttpConnections does), so it is given a stand-in value, only ever compared.
        Router() { svr_sock_ = 0; }
        using httplib::Server::process_request;
    };

    Server& m_owner;
    Router m_router;
    HttpConnections m_connections;
    std::thread m_thread;
    std::atomic<bool> m_ended = false;
};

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
    m_http->startThread();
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
    m_http = std::make_unique<Http>(*this);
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

Answer Server::runHandler(const Operation& operation, const Call& call) const
{
    try {
        return operation.handler(call);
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
    bool changes = operation.access == Access::Changes || (operation.access == Access::PostChanges && call.httpMethod == "POST");
    if (!changes) {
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
        ++m_generation;
        answer = runChange(operation, call, ticket);
    }
    // Acknowledged only once committed.
    if (ticket && !m_storage.waitFor(ticket))
        answer = notSaved();
    // Finished by this call's own thread, outside the world lock.
    if (answer.later)
        return finish(answer, call);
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
        say("a change could not be committed: " + m_storage.lastError());
        restoreWorld();
    }
    return Answer::unsaved();
}

} // namespace standin
