// One 20 KB JSON call at a time over loopback, as a screen waits for it: through the app's window
// host (SdlHost's turns, kit::HttpClient over the libcurl transport, the answer read into a
// kit::JsonDocument as requests read theirs, the handler on the main run loop) against, side by
// side in interleaved rounds, the bare program that fetches without blocking its window: a libcurl
// multi handle driven from the UI thread's own poll (its X connection and libcurl's sockets), the
// answer read on that thread with the same reading (kit::JsonDocument::parse, simdjson underneath).
// The host waits as a desktop window does: run it on a display (`xvfb-run -a
// build/release/bench/bench_host_call`), where SDL's x11 driver sleeps until an event; without one
// it falls back to the offscreen driver and says so. Each call starts the next from its handler; the
// time the answer waits for the host to notice it is part of what this measures. Wall time. For
// information it also prints plain libcurl easy on the calling thread (no window to keep awake) and
// the same call made on a second thread that the calling thread hands it to and waits for (two
// hand-overs, as a call made off the UI thread takes).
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
#include <SDL2/SDL_syswm.h>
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

// A handle that fetches `url` uncompressed into `body`; `headers` gets the list to free with it.
CURL* hostCallEasy(const std::string& url, curl_slist*& headers, std::string& body)
{
    CURL* easy = curl_easy_init();
    headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    return easy;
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
        m_easy = hostCallEasy(url, m_headers, m_body);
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

// A libcurl multi handle driven from the UI thread's own wait: one easy handle kept (so is its
// connection), the request built once, each call added to the multi handle and polled for with the
// window's X connection (none without a display) until it is done, then read on the same thread.
class BareMultiCurl {
public:
    BareMultiCurl(const std::string& url, int uiDescriptor)
        : m_uiDescriptor(uiDescriptor)
    {
        m_multi = curl_multi_init();
        m_easy = hostCallEasy(url, m_headers, m_body);
    }
    ~BareMultiCurl()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_easy);
        curl_multi_cleanup(m_multi);
    }
    bool call()
    {
        m_body.clear();
        curl_multi_add_handle(m_multi, m_easy);
        CURLcode result = CURLE_FAILED_INIT;
        for (bool done = false; !done;) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK)
                break;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                    done = true;
                }
            }
            if (done || running == 0)
                break;
            curl_waitfd ui { m_uiDescriptor, CURL_WAIT_POLLIN, 0 };
            curl_multi_poll(m_multi, m_uiDescriptor >= 0 ? &ui : nullptr, m_uiDescriptor >= 0 ? 1 : 0, 1000, nullptr);
        }
        curl_multi_remove_handle(m_multi, m_easy);
        long status = 0;
        if (result != CURLE_OK || curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
            return false;
        auto document = kit::JsonDocument::parse(m_body);
        return document.ok() && document.value().root().isObject();
    }

private:
    int m_uiDescriptor;
    CURLM* m_multi = nullptr;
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

    // The window's X connection, which the bare program's wait watches as the host's does.
    int xConnection = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!host.isHeadless() && SDL_GetWindowWMInfo(SDL_GetWindowFromID(host.windowID()), &info) && info.subsystem == SDL_SYSWM_X11)
        xConnection = ConnectionNumber(info.info.x11.display);
    BareMultiCurl bare(url, xConnection);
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
    calls.add("libcurl multi in the UI thread's poll + parse", [&] { ok = bare.call() && ok; });
    calls.add("libcurl easy + the same parse", [&] { ok = plain.call() && ok; });
    calls.add("libcurl easy on a second thread, handed over", [&] { ok = handedOver.call() && ok; });
    calls.add("through the window host to its handler", throughHost);
    calls.run();
    if (!ok) {
        std::printf("calls failed\n");
        return 1;
    }
    calls.printGoal("one call through the host / libcurl multi in the UI thread's poll + the same parse", "through the window host to its handler", 1.5);
    return 0;
}
