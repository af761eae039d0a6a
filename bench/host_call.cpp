// One 20 KB JSON call at a time over loopback, as a screen waits for it: through the app's window
// host (SdlHost's turns, kit::HttpClient over the libcurl transport, the answer read into a
// kit::JsonDocument as requests read theirs, the handler on the main run loop) against, side by
// side in interleaved rounds, plain libcurl easy on one thread plus the same reading of the answer
// (kit::JsonDocument::parse, simdjson underneath). The host waits as a desktop window does: run it
// on a display (`xvfb-run -a build/release/bench/bench_host_call`), where SDL's x11 driver sleeps
// until an event; without one it falls back to the offscreen driver and says so. Each call starts
// the next from its handler; the time the answer waits for the host to notice it is part of what
// this measures. Wall time. For information it also prints the bare call made on a second thread
// that the calling thread hands it to and waits for (two hand-overs, as a call that must not block
// the main thread makes, with no host): what is left between the host and the bare call beyond it
// is the host's own.
#include "bench/LoopbackServer.h"
#include "bench/SideBySide.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/RunLoop.h"
#include "kit/net/CurlTransport.h"
#include "kit/net/HttpClient.h"
#include "kit/net/JsonResponseDecoder.h"
#include "kit/render/SdlHost.h"
#include "kit/ui/Window.h"

#include <SDL2/SDL.h>
#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Answers read as requests read theirs: into a document.
class DocumentDecoder : public kit::JsonResponseDecoder {
public:
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data) override
    {
        auto decoded = decodeJsonDocument(response, data);
        if (decoded.error)
            return *decoded.error;
        if (!decoded.document || !decoded.document->root().isObject())
            return kit::Error { "bench", 1, "no answer object" };
        return std::any(std::make_shared<kit::JsonDocument>(std::move(*decoded.document)));
    }
};

// Plain libcurl easy, one handle kept (so its connection is), and the same reading.
class PlainCurl {
public:
    explicit PlainCurl(const std::string& url)
    {
        m_easy = curl_easy_init();
        m_headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_body);
    }
    ~PlainCurl()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_easy);
    }
    bool call()
    {
        m_body.clear();
        long status = 0;
        if (curl_easy_perform(m_easy) != CURLE_OK || curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
            return false;
        auto document = kit::JsonDocument::parse(m_body);
        return document.ok() && document.value().root().isObject();
    }

private:
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    std::string m_body;
};

// The plain call on a thread of its own: the caller wakes it and sleeps until it is woken back,
// each through an eventfd, as the host's wait is.
class HandedOverCurl {
public:
    explicit HandedOverCurl(const std::string& url)
        : m_curl(url)
    {
        m_thread = std::thread([this] {
            while (wait(m_toWorker)) {
                m_ok = m_curl.call();
                wake(m_toCaller);
            }
        });
    }
    ~HandedOverCurl()
    {
        m_stop = true;
        wake(m_toWorker);
        m_thread.join();
        close(m_toWorker);
        close(m_toCaller);
    }
    bool call()
    {
        wake(m_toWorker);
        wait(m_toCaller);
        return m_ok;
    }

private:
    static void wake(int fd)
    {
        uint64_t one = 1;
        [[maybe_unused]] auto written = write(fd, &one, sizeof one);
    }
    bool wait(int fd)
    {
        uint64_t count = 0;
        [[maybe_unused]] auto got = read(fd, &count, sizeof count);
        return !m_stop;
    }

    PlainCurl m_curl;
    int m_toWorker = eventfd(0, 0);
    int m_toCaller = eventfd(0, 0);
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_ok { false };
    std::thread m_thread;
};

}

int main()
{
    const bool display = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
    if (!display)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    kit::RunLoop::main().becomeMainThread();
    benchsupport::LoopbackServer server(1000000);
    const std::string url = server.url();
    auto http = kit::HttpClient::create(url, kit::CurlTransport::create());
    http->setDefaultHeader("Accept-Encoding", std::string("identity"));
    http->setResponseDecoder(std::make_shared<DocumentDecoder>());
    auto window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 320, 568 });
    auto opened = kit::SdlHost::open(window, { 1, "bench" });
    if (!opened.ok()) {
        std::printf("no SDL host: %s\n", opened.error().message.value_or("").c_str());
        return 1;
    }
    kit::SdlHost& host = **opened;
    std::printf("20 KB call: the host on SDL's %s driver%s\n", SDL_GetCurrentVideoDriver(),
        host.isHeadless() ? " (no display: it never waits for desktop events; run under xvfb-run -a)" : "");

    PlainCurl plain(url);
    HandedOverCurl handedOver(url);
    bool ok = true;
    auto throughHost = [&] {
        bool done = false;
        http->GET(
            url, {}, [&](auto&, auto&) { done = true; }, [&](auto&, auto&) { done = ok = false; });
        while (!done && ok && host.turn(1.0)) { }
    };
    benchsupport::SideBySide calls("one 20 KB call", benchsupport::Timing::Wall, 21, 0.25);
    calls.add("libcurl easy + kit::JsonDocument::parse", [&] { ok = plain.call() && ok; });
    calls.add("the same on a second thread, handed over and back", [&] { ok = handedOver.call() && ok; });
    calls.add("through the window host to its handler", throughHost);
    calls.run();
    if (!ok) {
        std::printf("calls failed\n");
        return 1;
    }
    calls.printGoal("one call through the host / libcurl + the same parse", "through the window host to its handler", 1.5);
    return 0;
}
