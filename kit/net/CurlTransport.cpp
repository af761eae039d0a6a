#include "kit/net/CurlTransport.h"

#include "kit/base/RunLoop.h"
#include "kit/net/URL.h"
#include "kit/net/URLErrors.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

namespace {

using SteadyClock = std::chrono::steady_clock;

URLError urlErrorFor(CURLcode code, long osErrno)
{
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return URLError::Cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLError::UnsupportedURL;
    case CURLE_URL_MALFORMAT:
        return URLError::BadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLError::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN)
            return URLError::NotConnectedToInternet;
        return URLError::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLError::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return URLError::NetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLError::HTTPTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return URLError::BadServerResponse;
    case CURLE_BAD_CONTENT_ENCODING:
        return URLError::CannotDecodeContentData;
    case CURLE_FILESIZE_EXCEEDED:
        return URLError::DataLengthExceedsMaximum;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return URLError::ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return URLError::SecureConnectionFailed;
    default:
        return URLError::Unknown;
    }
}

// Header values go on one line: line breaks in them would start a new header.
std::string singleLine(std::string s)
{
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

// An answer's head may have at most this many lines and bytes (the status lines and headers of every
// hop together); a server sending more is answering badly, whatever it means by it.
constexpr size_t MaxHeaderLines = 500;
constexpr size_t MaxHeaderBytes = 256 * 1024;

// The status code of a status line ("HTTP/1.1 302 Found"); 0 when it has none.
int statusOf(std::string_view line)
{
    auto space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4)
        return 0;
    int status = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

// The statuses whose Location the transport follows (RFC 9110 15.4); any other 3xx is the answer.
bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// At most this many redirects for one call; one more fails with -1007.
constexpr int MaxRedirects = 16;

bool isSameOrigin(const URL& a, const URL& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

// Where a redirect of `request` from `from` to `location` leads, or why the client does not go
// there. Only an address of the same origin is followed (RFC 6454: scheme, host and port, URL
// filling in the scheme's default port): what a call carries, a session token in its query or body,
// its header fields, is meant for the origin it was made for alone. So a redirect never leaves
// https, and plain http stays on the loopback address it started on. A call that carries nothing of
// the caller's (followsRedirectsToOtherOrigins: a public picture) may go to another origin as a GET
// or HEAD without a body, over https, or over plain http from the loopback to the loopback.
std::variant<URL, Error> redirectTarget(const HttpRequest& request, const URL& from, std::string_view location)
{
    auto target = URL::resolve(location, from);
    if (!target) {
        // An address of another scheme without a host ("file:///etc/passwd") is no URL to kit.
        auto colon = location.find(':');
        bool hasScheme = colon != std::string_view::npos && colon > 0
            && location.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") == colon;
        return urlError(hasScheme ? URLError::UnsupportedURL : URLError::BadServerResponse);
    }
    if (target->scheme() != "http" && target->scheme() != "https")
        return urlError(URLError::UnsupportedURL);
    if (isSameOrigin(*target, from))
        return *target;
    bool carriesNothing = request.followsRedirectsToOtherOrigins && (request.method == "GET" || request.method == "HEAD") && request.body.empty();
    if (!carriesNothing)
        return otherOriginRedirectError();
    if (target->scheme() == "http" && !(from.scheme() == "http" && from.isLoopback() && target->isLoopback()))
        return urlError(URLError::SecureConnectionRequired);
    return *target;
}

// The fields a call that goes on to another origin takes along: they say nothing of the caller.
void keepGenericFields(HttpHeaders& headers)
{
    std::vector<std::string> others;
    for (const auto& [name, value] : headers.fields()) {
        if (!equalsIgnoringCase(name, "Accept") && !equalsIgnoringCase(name, "Accept-Language") && !equalsIgnoringCase(name, "User-Agent"))
            others.push_back(name);
    }
    for (const auto& name : others)
        headers.remove(name);
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

}

// One call. Everything but `cancelled` belongs to the main thread once the call was handed over.
struct CurlTransfer final : TransportTask {
    std::weak_ptr<CurlTransport::Engine> engine;
    HttpRequest request;
    HttpTransport::Callbacks callbacks;
    std::atomic<bool> cancelled = false;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    Bytes body;
    SteadyClock::time_point lastActivity;
    curl_off_t lastDownloaded = 0;
    curl_off_t lastUploaded = 0;
    bool completed = false;
    // The head received so far, over every hop, and the status of the answer being received.
    size_t headerLines = 0;
    size_t headerBytes = 0;
    int currentStatus = 0;
    bool headComplete = false;
    // The Location of the answer being received when its status is one the transport follows, and,
    // once its head is complete and the address passed the check, where the call goes next: the
    // body of that answer is read past, not kept.
    std::optional<std::string> location;
    std::optional<std::string> nextHop;
    int64_t skippedBody = 0;
    int redirects = 0;
    // Why the transport stopped the call from a callback, when it did: the error it reports instead
    // of libcurl's.
    std::optional<Error> abortedWith;

    ~CurlTransfer() override
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }
    void cancel() override;

    SteadyClock::time_point deadline() const
    {
        return lastActivity + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(std::max(request.timeoutInterval, 0.001)));
    }
    // Gives the easy handle back for the next call (see Engine::release).
    CURL* takeEasy()
    {
        CURL* taken = easy;
        easy = nullptr;
        if (headerList)
            curl_slist_free_all(headerList);
        headerList = nullptr;
        return taken;
    }
    void complete(Result<HttpAnswer> result)
    {
        if (completed)
            return;
        completed = true;
        auto completion = std::move(callbacks.completion);
        callbacks = {};
        if (completion)
            completion(std::move(result));
    }
};

// The multi handle and its calls, driven from the main run loop's waits as one of its sources:
// libcurl names the sockets to watch and when it wants to run (its socket and timer callbacks),
// the run loop's wait watches them with everything else, and dispatch() lets libcurl work on what
// is ready. Everything but `m_incoming` and `m_stopping` belongs to the main thread.
class CurlTransport::Engine final : public RunLoopSource, public std::enable_shared_from_this<CurlTransport::Engine> {
public:
    Engine()
        : m_multi(curl_multi_init())
    {
        if (!m_multi)
            return;
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Engine::onSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Engine::onTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    }
    ~Engine() override
    {
        for (CURL* easy : m_keptEasy)
            curl_easy_cleanup(easy);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }

    // Any thread. On the main thread the call goes onto the multi handle at once; from elsewhere
    // the main run loop's next wait takes it.
    void add(const std::shared_ptr<CurlTransfer>& transfer)
    {
        if (RunLoop::isMainThread()) {
            adopt(transfer);
            kick();
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_incoming.push_back(transfer);
        }
        wakeMain();
    }
    // Any thread: every call still running ends with -999, on the main thread, and the run loop
    // lets the engine go.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        if (RunLoop::isMainThread())
            end();
        else
            RunLoop::main().post([self = shared_from_this()] { self->end(); });
    }
    // Any thread: the next wait of the main run loop ends at once, and dispatch() runs.
    void wakeMain()
    {
        RunLoop::main().post([] {});
    }

    std::optional<Instant> prepare(std::vector<Descriptor>& descriptors) override;
    void dispatch(std::span<const Descriptor> descriptors) override;

private:
    // Easy handles are kept for the next calls (with the options every call sets alike, and their
    // caches); at most this many wait.
    static constexpr size_t KeptEasyHandles = 8;
    CURL* takeEasy();
    // Ends a transfer's hold of its easy handle (off the multi handle) and keeps it.
    void release(CurlTransfer&);

    void adopt(const std::shared_ptr<CurlTransfer>&);
    void adoptIncoming();
    bool setUp(CurlTransfer&);
    // Sets the handle to the transfer's request as it now stands: address, method, body, fields.
    void applyRequest(CurlTransfer&);
    void finish(const std::shared_ptr<CurlTransfer>&, CURLcode);
    // Sends the call on to the address its redirect gave, on the same handle.
    void follow(const std::shared_ptr<CurlTransfer>&);
    void drop(const std::shared_ptr<CurlTransfer>&, Error);
    void drop(const std::shared_ptr<CurlTransfer>& t, URLError code) { drop(t, urlError(code)); }
    // Takes libcurl's finished calls in; finishes those taken, which run their completions.
    void collectMessages();
    void finishCollected();
    void readMessages()
    {
        collectMessages();
        finishCollected();
    }
    // Lets libcurl start what is due (a call just added) at once rather than in the next wait; what
    // finishes meanwhile waits for the next dispatch (never a completion inside start()).
    void kick();
    void end();

    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static size_t onBody(char* data, size_t size, size_t count, void* user);
    static int onTransferInfo(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* user, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* user);

    CURLM* m_multi;
    bool m_ended = false;
    std::vector<std::shared_ptr<CurlTransfer>> m_running;
    std::vector<CURL*> m_keptEasy;
    // What libcurl asked to watch: each socket and its poll() events.
    std::vector<std::pair<curl_socket_t, short>> m_sockets;
    // When libcurl wants to run again, whatever its sockets do.
    std::optional<SteadyClock::time_point> m_curlDue;
    // Calls that never got onto the multi handle, and why; they end in the next dispatch.
    std::vector<std::pair<std::shared_ptr<CurlTransfer>, URLError>> m_unstarted;
    // Calls libcurl finished, with its result, not finished here yet.
    std::vector<std::pair<std::shared_ptr<CurlTransfer>, CURLcode>> m_collected;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<CurlTransfer>> m_incoming; // guarded
    bool m_stopping = false; // guarded
};

void CurlTransfer::cancel()
{
    if (cancelled.exchange(true))
        return;
    // The main run loop's next wait drops it (one under way ends now).
    if (auto e = engine.lock())
        e->wakeMain();
}

size_t CurlTransport::Engine::onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<CurlTransfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    t.lastActivity = SteadyClock::now();
    // Returning anything but `length` makes libcurl stop the call.
    auto abort = [&](Error error) -> size_t {
        t.abortedWith = std::move(error);
        return 0;
    };
    if (++t.headerLines > MaxHeaderLines || (t.headerBytes += length) > MaxHeaderBytes)
        return abort(urlError(URLError::BadServerResponse));
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after an interim answer): forget the previous head.
        t.response.headers.clear();
        t.currentStatus = statusOf(line);
        t.headComplete = false;
        t.location.reset();
        return length;
    }
    if (trimmed(line).empty()) {
        t.headComplete = true;
        if (isFollowedRedirect(t.currentStatus) && t.location) {
            // Checked as soon as the head is in, so that a refused address fails the call at once.
            auto from = URL::parse(t.request.url);
            if (!from)
                return abort(urlError(URLError::BadServerResponse));
            auto target = redirectTarget(t.request, *from, *t.location);
            if (auto* refusal = std::get_if<Error>(&target))
                return abort(std::move(*refusal));
            t.nextHop = std::get<URL>(target).absoluteString();
        }
        return length;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return length;
    auto name = trimmed(line.substr(0, colon));
    auto value = trimmed(line.substr(colon + 1));
    if (isFollowedRedirect(t.currentStatus) && !t.location && equalsIgnoringCase(name, "Location"))
        t.location = value;
    t.response.headers.add(std::move(name), std::move(value));
    return length;
}

size_t CurlTransport::Engine::onBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<CurlTransfer*>(user);
    size_t length = size * count;
    if (t.cancelled)
        return CURL_WRITEFUNC_ERROR;
    t.lastActivity = SteadyClock::now();
    if (t.nextHop) {
        // A redirect's own body is read past (so that its connection can serve the next hop), within
        // the same cap as an answer's.
        t.skippedBody += static_cast<int64_t>(length);
        if (t.skippedBody > t.request.maximumBodyLength) {
            t.abortedWith = urlError(URLError::DataLengthExceedsMaximum);
            return CURL_WRITEFUNC_ERROR;
        }
        return length;
    }
    // The body as decoded (a small compressed answer may inflate to any size) is capped here.
    if (static_cast<int64_t>(length) > t.request.maximumBodyLength - static_cast<int64_t>(t.body.size())) {
        t.abortedWith = urlError(URLError::DataLengthExceedsMaximum);
        return CURL_WRITEFUNC_ERROR;
    }
    curl_off_t expected = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) != CURLE_OK)
        expected = -1;
    // The announced length is only a hint for the first allocation; a server may send more or less.
    if (t.body.empty() && expected > 0)
        t.body.reserve(static_cast<size_t>(std::min<curl_off_t>(expected, t.request.maximumBodyLength)));
    auto* bytes = reinterpret_cast<const uint8_t*>(data);
    t.body.insert(t.body.end(), bytes, bytes + length);
    if (t.callbacks.progress)
        t.callbacks.progress(static_cast<int64_t>(t.body.size()), static_cast<int64_t>(expected));
    return length;
}

int CurlTransport::Engine::onTransferInfo(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto& t = *static_cast<CurlTransfer*>(user);
    if (t.cancelled)
        return 1;
    if (dlnow != t.lastDownloaded || ulnow != t.lastUploaded) {
        t.lastDownloaded = dlnow;
        t.lastUploaded = ulnow;
        t.lastActivity = SteadyClock::now();
    }
    return 0;
}

int CurlTransport::Engine::onSocket(CURL*, curl_socket_t socket, int what, void* user, void*)
{
    auto& sockets = static_cast<Engine*>(user)->m_sockets;
    auto it = std::find_if(sockets.begin(), sockets.end(), [&](const auto& s) { return s.first == socket; });
    if (what == CURL_POLL_REMOVE) {
        if (it != sockets.end())
            sockets.erase(it);
        return 0;
    }
    short events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
        events |= POLLIN;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
        events |= POLLOUT;
    if (it != sockets.end())
        it->second = events;
    else
        sockets.emplace_back(socket, events);
    return 0;
}

int CurlTransport::Engine::onTimer(CURLM*, long timeoutMs, void* user)
{
    auto& engine = *static_cast<Engine*>(user);
    if (timeoutMs < 0)
        engine.m_curlDue.reset();
    else
        engine.m_curlDue = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
}

CURL* CurlTransport::Engine::takeEasy()
{
    if (!m_keptEasy.empty()) {
        CURL* easy = m_keptEasy.back();
        m_keptEasy.pop_back();
        return easy;
    }
    CURL* e = curl_easy_init();
    if (!e)
        return nullptr;
    // What every call sets alike, once for the handle's life; setUp() sets the rest for each call.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // The transport follows redirects itself (finish()), one checked hop at a time: libcurl would
    // send the call's fields and body on before anyone could look at the address.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Only what the client decodes.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Engine::onHeader);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Engine::onBody);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Engine::onTransferInfo);
    return e;
}

void CurlTransport::Engine::release(CurlTransfer& t)
{
    CURL* easy = t.easy;
    if (!easy)
        return;
    // Nothing of the call stays on the handle that could point at it once it is gone.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, nullptr);
    t.takeEasy();
    if (m_keptEasy.size() >= KeptEasyHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    m_keptEasy.push_back(easy);
}

bool CurlTransport::Engine::setUp(CurlTransfer& t)
{
    t.easy = takeEasy();
    if (!t.easy)
        return false;
    CURL* e = t.easy;
    auto& r = t.request;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // libcurl refuses announced lengths past the cap at once.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::max<int64_t>(r.maximumBodyLength, 0)));
    long timeoutMs = std::max(1L, static_cast<long>(std::ceil(r.timeoutInterval * 1000.0)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    applyRequest(t);
    return curl_multi_add_handle(m_multi, e) == CURLM_OK;
}

void CurlTransport::Engine::applyRequest(CurlTransfer& t)
{
    CURL* e = t.easy;
    auto& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());

    // The method, whatever the handle's last call (or hop) used.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    if (r.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        if (r.method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data()));
    }

    curl_slist* list = nullptr;
    for (auto& [name, value] : r.headers.fields()) {
        // "Name;" is libcurl's way to send a field with an empty value ("Name:" would remove it).
        std::string line = singleLine(name) + (value.empty() ? std::string(";") : ": " + singleLine(value));
        list = curl_slist_append(list, line.c_str());
    }
    if (!r.headers.contains("Expect"))
        list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    if (t.headerList)
        curl_slist_free_all(t.headerList);
    t.headerList = list;
    t.lastActivity = SteadyClock::now();
}

void CurlTransport::Engine::follow(const std::shared_ptr<CurlTransfer>& t)
{
    if (++t->redirects > MaxRedirects) {
        drop(t, URLError::HTTPTooManyRedirects);
        return;
    }
    auto& r = t->request;
    auto from = URL::parse(r.url);
    r.url = *std::exchange(t->nextHop, std::nullopt);
    // A hop to another origin (checked in onHeader) takes nothing of the first along.
    if (auto to = URL::parse(r.url); !from || !to || !isSameOrigin(*from, *to))
        keepGenericFields(r.headers);
    // A 303 asks for its target with a GET (a HEAD stays one), without the content (RFC 9110
    // 15.4.4). Every other status keeps the method and the body: a POST never becomes a GET.
    if (t->currentStatus == 303 && r.method != "HEAD") {
        r.method = "GET";
        r.body.clear();
        std::vector<std::string> contentFields;
        for (const auto& [name, value] : r.headers.fields()) {
            if (name.size() >= 8 && equalsIgnoringCase(std::string_view(name).substr(0, 8), "Content-"))
                contentFields.push_back(name);
        }
        for (const auto& name : contentFields)
            r.headers.remove(name);
    }
    t->response = {};
    t->body.clear();
    t->skippedBody = 0;
    t->currentStatus = 0;
    t->headComplete = false;
    t->location.reset();
    applyRequest(*t);
    if (curl_multi_add_handle(m_multi, t->easy) != CURLM_OK)
        drop(t, URLError::Unknown);
}

void CurlTransport::Engine::adopt(const std::shared_ptr<CurlTransfer>& t)
{
    bool stopping = false;
    {
        std::lock_guard lock(m_mutex);
        stopping = m_stopping;
    }
    m_running.push_back(t);
    // A call that cannot start (or one cancelled or stopped already) ends in the next dispatch,
    // never inside start().
    if (stopping || m_ended || t->cancelled)
        m_unstarted.emplace_back(t, URLError::Cancelled);
    else if (!m_multi || !setUp(*t))
        m_unstarted.emplace_back(t, URLError::Unknown);
}

void CurlTransport::Engine::adoptIncoming()
{
    std::vector<std::shared_ptr<CurlTransfer>> incoming;
    {
        std::lock_guard lock(m_mutex);
        incoming.swap(m_incoming);
    }
    for (auto& t : incoming)
        adopt(t);
}

void CurlTransport::Engine::drop(const std::shared_ptr<CurlTransfer>& t, Error error)
{
    if (t->easy)
        curl_multi_remove_handle(m_multi, t->easy);
    release(*t);
    m_running.erase(std::remove(m_running.begin(), m_running.end(), t), m_running.end());
    t->complete(std::move(error));
}

void CurlTransport::Engine::finish(const std::shared_ptr<CurlTransfer>& t, CURLcode code)
{
    curl_multi_remove_handle(m_multi, t->easy);
    if (t->cancelled) {
        drop(t, URLError::Cancelled);
        return;
    }
    if (t->abortedWith) {
        drop(t, *t->abortedWith);
        return;
    }
    if (code != CURLE_OK) {
        long osErrno = 0;
        curl_easy_getinfo(t->easy, CURLINFO_OS_ERRNO, &osErrno);
        auto error = urlErrorFor(code, osErrno);
        // The client lets only http and https reach the transport, and every redirect is checked
        // above: an unsupported protocol now is an answer that is not HTTP (a garbage status line,
        // a status past 999). libcurl reports a head line past its limit as out of memory.
        auto url = URL::parse(t->request.url);
        bool webURL = url && (url->scheme() == "http" || url->scheme() == "https");
        if ((code == CURLE_UNSUPPORTED_PROTOCOL && webURL) || (code == CURLE_OUT_OF_MEMORY && !t->headComplete))
            error = URLError::BadServerResponse;
        drop(t, error);
        return;
    }
    if (t->nextHop) {
        follow(t);
        return;
    }
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
    HttpAnswer answer;
    answer.response = std::move(t->response);
    answer.response.statusCode = static_cast<int>(status);
    answer.response.url = effective ? effective : t->request.url;
    answer.body = std::move(t->body);
    release(*t);
    m_running.erase(std::remove(m_running.begin(), m_running.end(), t), m_running.end());
    t->complete(std::move(answer));
}

void CurlTransport::Engine::collectMessages()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CurlTransfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = std::find_if(m_running.begin(), m_running.end(), [&](auto& p) { return p.get() == raw; });
        if (it != m_running.end())
            m_collected.emplace_back(*it, message->data.result);
    }
}

void CurlTransport::Engine::finishCollected()
{
    for (auto& [t, code] : std::exchange(m_collected, {})) {
        if (std::find(m_running.begin(), m_running.end(), t) != m_running.end())
            finish(t, code);
    }
}

void CurlTransport::Engine::kick()
{
    if (m_ended || !m_multi || !m_curlDue || *m_curlDue > SteadyClock::now())
        return;
    m_curlDue.reset();
    int running = 0;
    curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
    collectMessages();
}

std::optional<RunLoopSource::Instant> CurlTransport::Engine::prepare(std::vector<Descriptor>& descriptors)
{
    if (m_ended)
        return std::nullopt;
    adoptIncoming();
    for (const auto& [socket, events] : m_sockets)
        descriptors.push_back({ static_cast<int>(socket), events, 0 });
    // libcurl's own timer, and the nearest silence deadline of a call (a cancelled call is due now).
    std::optional<Instant> due = m_curlDue;
    if (!m_unstarted.empty() || !m_collected.empty())
        due = SteadyClock::now();
    for (const auto& t : m_running) {
        Instant d = t->cancelled ? SteadyClock::now() : t->deadline();
        due = due ? std::min(*due, d) : d;
    }
    return due;
}

void CurlTransport::Engine::dispatch(std::span<const Descriptor> descriptors)
{
    if (m_ended)
        return;
    for (auto& [t, error] : std::exchange(m_unstarted, {}))
        drop(t, error);
    if (!m_multi)
        return;
    finishCollected();
    int running = 0;
    for (const auto& d : descriptors) {
        if (!d.ready)
            continue;
        int events = 0;
        if (d.ready & (POLLIN | POLLHUP))
            events |= CURL_CSELECT_IN;
        if (d.ready & POLLOUT)
            events |= CURL_CSELECT_OUT;
        if (d.ready & (POLLERR | POLLNVAL))
            events |= CURL_CSELECT_ERR;
        curl_multi_socket_action(m_multi, static_cast<curl_socket_t>(d.fd), events, &running);
        readMessages();
    }
    auto now = SteadyClock::now();
    if (m_curlDue && *m_curlDue <= now) {
        // libcurl may set its next timer while it runs.
        m_curlDue.reset();
        curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
        readMessages();
    }
    now = SteadyClock::now();
    for (auto& t : std::vector(m_running)) {
        if (t->cancelled)
            drop(t, URLError::Cancelled);
        else if (t->deadline() <= now)
            drop(t, URLError::TimedOut);
    }
}

void CurlTransport::Engine::end()
{
    if (m_ended)
        return;
    m_ended = true;
    adoptIncoming();
    m_unstarted.clear();
    m_collected.clear();
    for (auto& t : std::vector(m_running))
        drop(t, URLError::Cancelled);
    RunLoop::main().removeSource(this);
}

std::shared_ptr<CurlTransport> CurlTransport::shared()
{
    static auto* transport = new std::shared_ptr<CurlTransport>(create());
    return *transport;
}

std::shared_ptr<CurlTransport> CurlTransport::create()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::shared_ptr<CurlTransport>(new CurlTransport);
}

CurlTransport::CurlTransport()
    : m_engine(std::make_shared<Engine>())
{
    RunLoop::main().addSource(m_engine);
}

CurlTransport::~CurlTransport()
{
    m_engine->stop();
}

std::shared_ptr<TransportTask> CurlTransport::start(HttpRequest request, Callbacks callbacks)
{
    auto transfer = std::make_shared<CurlTransfer>();
    transfer->engine = m_engine;
    transfer->request = std::move(request);
    transfer->callbacks = std::move(callbacks);
    m_engine->add(transfer);
    return transfer;
}

}
