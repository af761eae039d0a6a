#include "standin/HttpFront.h"

#include "standin/ConnectionStream.h"
#include "standin/HttpConnections.h"
#include "standin/HttpDate.h"
#include "standin/RequestHead.h"
#include "standin/Server.h"
#include "standin/core/WireDecoding.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace standin {

class HttpFront::Impl {
public:
    // A worker waits this long for each further part of a body the room does not gather (one sent
    // in chunks, or after "100 Continue").
    static constexpr double ReadTimeout = 5.0;
    // The largest body taken (a news post carries its pictures as Base64 text).
    static constexpr std::size_t PayloadLimit = 64 * 1024 * 1024;

    explicit Impl(Server& owner)
        : m_owner(owner)
        , m_connections(connectionOptions(owner.options()), [this](HttpConnections::Connection& connection) { return serveOne(connection); })
    {
        m_router.set_payload_max_length(PayloadLimit);
        // What the answers' "Keep-Alive" head tells clients: the connections' own limits.
        m_router.set_keep_alive_max_count(100000);
        m_router.set_keep_alive_timeout(static_cast<time_t>(std::max(1.0, std::floor(owner.options().requestDeadline))));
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
    ~Impl() { stop(); }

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
        const auto& operations = m_owner.operations();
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
        out.requestDeadline = options.requestDeadline;
        out.writeDeadline = options.writeDeadline;
        out.bodyLimit = PayloadLimit;
        return out;
    }

    // One request on the connection; whether the connection may stay open.
    bool serveOne(HttpConnections::Connection& connection)
    {
        ConnectionStream stream(connection, ReadTimeout);
        RequestHead head(connection.received);
        if (head.refusal()) {
            refuseHead(stream, head);
            return false;
        }
        // Whether the client ends the connection is the head's to say: the library compares the
        // "Connection" options case-sensitively, and so closes after "keep-alive" from HTTP/1.0.
        bool closes = !m_owner.options().keepAlive || head.closesConnection();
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

HttpFront::HttpFront(Server& server)
    : m_impl(std::make_unique<Impl>(server))
{
}

HttpFront::~HttpFront() = default;

int HttpFront::bind(const std::string& host, int port)
{
    return m_impl->bind(host, port);
}

void HttpFront::startThread()
{
    m_impl->startThread();
}

bool HttpFront::listenHere()
{
    return m_impl->listenHere();
}

void HttpFront::stop()
{
    m_impl->stop();
}

} // namespace standin
