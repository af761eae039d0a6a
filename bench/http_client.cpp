// 1,000 GET calls of a 20 KB JSON answer over loopback, 8 at a time: through kit::HttpClient (the
// libcurl multi transport, decoding on the processing queue, handlers on the main run loop) and,
// as the baseline, through plain libcurl easy handles on 8 threads. Prints calls per second of both
// and their ratio. Both ask for the answer uncompressed ("Accept-Encoding: identity"): the loopback
// server's compression would otherwise cost more than either client.
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponseDecoder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Calls = 1000;
constexpr int InFlight = 8;

std::string twentyKilobytesOfJson()
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; list.dump().size() < 20 * 1024; ++i)
        list.push_back({ { "race_id", 100000 + i }, { "host", "主队名称" }, { "guest", "客队名称" }, { "status", "-1" }, { "score", "2:1" } });
    return nlohmann::json { { "result", "ok" }, { "list", list } }.dump();
}

// The loopback server: a fixed 20 KB answer, one blocking thread per connection, each request
// answered as soon as its head has arrived; the connection closes after `callsPerConnection` calls.
// (cpp-httplib, the tests' server, checks an idle keep-alive connection only once a millisecond,
// which would time the server's polling rather than the clients.)
class Server {
public:
    explicit Server(size_t callsPerConnection)
        : m_callsPerConnection(callsPerConnection)
    {
        std::string body = twentyKilobytesOfJson();
        m_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 128) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] {
            for (;;) {
                int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    return;
                std::lock_guard lock(m_mutex);
                m_connections.push_back(connection);
                m_workers.emplace_back([this, connection] { serve(connection); });
            }
        });
    }
    ~Server()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        std::lock_guard lock(m_mutex);
        for (int connection : m_connections)
            ::shutdown(connection, SHUT_RDWR);
        for (auto& worker : m_workers)
            worker.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/v3/score"; }

private:
    void serve(int connection)
    {
        int yes = 1;
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string pending;
        char buffer[4096];
        for (size_t served = 1;; ++served) {
            size_t headEnd;
            while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = ::read(connection, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(connection);
                    return;
                }
                pending.append(buffer, static_cast<size_t>(n));
            }
            pending.erase(0, headEnd + 4);
            bool last = served >= m_callsPerConnection;
            std::string answer = m_answer;
            if (last)
                answer.insert(answer.find("\r\n") + 2, "Connection: close\r\n");
            for (size_t sent = 0; sent < answer.size();) {
                ssize_t n = ::write(connection, answer.data() + sent, answer.size() - sent);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            if (last) {
                ::shutdown(connection, SHUT_WR);
                // Drain until the client closes, so the socket is not reset under it.
                while (::read(connection, buffer, sizeof buffer) > 0) { }
                ::close(connection);
                return;
            }
        }
    }

    size_t m_callsPerConnection;
    std::string m_answer;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::vector<std::thread> m_workers;
};

struct Rates {
    double curl = 0;
    double json = 0;
    double bytes = 0;
};
std::map<int64_t, Rates> results; // by calls per connection

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One batch of plain libcurl: 8 threads, each with its own easy handle (keeping its connection),
// take calls until 1,000 are done. Returns false when a call failed.
bool baselineBatch(const std::string& url)
{
    std::atomic<int> next = 0;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < InFlight; ++t) {
        threads.emplace_back([&] {
            CURL* easy = curl_easy_init();
            curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
            std::string body;
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            while (next.fetch_add(1) < Calls) {
                body.clear();
                long status = 0;
                if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 || body.empty())
                    ++failures;
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(easy);
        });
    }
    for (auto& t : threads)
        t.join();
    return failures == 0;
}

// One batch through the client: 8 calls in flight, each finished call (handlers on the main run
// loop) starts the next.
bool clientBatch(const kit::HttpClient& http, const std::string& url)
{
    int started = 0;
    int finished = 0;
    int failures = 0;
    std::function<void()> startOne;
    auto next = [&] {
        ++finished;
        if (started < Calls)
            startOne();
    };
    startOne = [&] {
        ++started;
        http.GET(
            url, {}, [&](auto&, auto&) { next(); }, [&](auto&, auto&) {
            ++failures;
            next(); });
    };
    for (int i = 0; i < InFlight; ++i)
        startOne();
    kit::RunLoop::main().runUntil([&] { return finished == Calls; }, 120);
    return finished == Calls && failures == 0;
}

double seconds(const std::function<bool()>& batch, bool& ok)
{
    auto begin = std::chrono::steady_clock::now();
    ok = batch() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Each iteration runs one batch of each kind in turn, so that load from elsewhere on the machine
// falls on all of them alike; the rates are over the summed times of all iterations.
// The argument is how many calls the server answers on one connection before closing it.
void BM_HttpClientAgainstPlainCurl(benchmark::State& state)
{
    kit::RunLoop::main().becomeMainThread();
    Server server(static_cast<size_t>(state.range(0)));
    const std::string url = server.url();
    auto transport = kit::CurlTransport::create();
    auto json = kit::HttpClient::create(url, transport);
    json->setDefaultHeader("Accept-Encoding", std::string("identity"));
    auto bytes = json->copy();
    bytes->setResponseDecoder(std::make_shared<kit::HttpResponseDecoder>());
    double curlTime = 0, jsonTime = 0, bytesTime = 0;
    bool ok = true;
    for (auto _ : state) {
        curlTime += seconds([&] { return baselineBatch(url); }, ok);
        jsonTime += seconds([&] { return clientBatch(*json, url); }, ok);
        bytesTime += seconds([&] { return clientBatch(*bytes, url); }, ok);
    }
    if (!ok)
        state.SkipWithError("calls failed");
    double n = double(Calls) * double(state.iterations());
    auto& r = results[state.range(0)];
    r = { n / curlTime, n / jsonTime, n / bytesTime };
    state.counters["curl calls/s"] = r.curl;
    state.counters["client calls/s"] = r.json;
    state.counters["ratio"] = r.json / r.curl;
}

BENCHMARK(BM_HttpClientAgainstPlainCurl)->Arg(5)->Arg(100)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n1,000 GET calls of a 20 KB JSON answer over loopback, 8 at a time\n");
    for (auto& [perConnection, r] : results) {
        std::printf("server closes connections after %lld calls:\n", static_cast<long long>(perConnection));
        std::printf("  plain libcurl easy handles:     %8.0f calls/s\n", r.curl);
        std::printf("  kit::HttpClient, JSON decoded:  %8.0f calls/s  ratio %.2f\n", r.json, r.json / r.curl);
        std::printf("  kit::HttpClient, body only:     %8.0f calls/s  ratio %.2f\n", r.bytes, r.bytes / r.curl);
    }
    benchmark::Shutdown();
    return 0;
}
