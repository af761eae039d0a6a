#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// What the page engine's module offers WebEngine: WebKitGTK and GTK are loaded only with the module
// (kit/web/module/, built as its own shared library and opened when the first page is), so a run
// that shows no page loads none of them. Only standard types cross: the module knows nothing of
// kit, and kit nothing of GTK.
//
// Threads: a page is called on the main thread; the module runs it on its engine thread and
// reports the events from there (their receiver moves them where it wants them).
class PageEngine {
public:
    // The module's file, found beside the executable or in the folder above it (tests and
    // benchmarks sit one folder below the build's top), and its entry point: an
    // `extern "C" PageEngine* kaxolin_page_engine()` that gives the engine.
    static constexpr const char* ModuleFileName = "libkaxolin_page_engine.so";
    static constexpr const char* EntryPoint = "kaxolin_page_engine";
    // The name of the page's message channel to the bridge.
    static constexpr const char* ChannelName = "kxbridge";

    // Allows (with the identifier of the new load) or refuses a navigation; any thread, once.
    using Decision = std::function<void(bool allow, uint64_t loadIdentifier)>;
    // What a page reports, on the engine thread.
    struct Events {
        // A navigation the page started (not one of ours), numbered as WebEngine::Navigation; the
        // decision is refused when it is dropped unanswered.
        std::function<void(const std::string& url, int navigation, Decision)> decidePolicy;
        std::function<void(uint64_t load, const std::string& title)> didFinish;
        // `cancelled`: the load was cut short; otherwise it could not be loaded, for `message`.
        std::function<void(uint64_t load, bool cancelled, const std::string& message)> didFail;
        std::function<void(uint64_t load, const std::string& title)> didChangeTitle;
        std::function<void(const std::string& message, const std::string& pageURL)> didReceiveMessage;
        // New pixels of the visible page: straight (not premultiplied) RGBA, row after row.
        std::function<void(int width, int height, std::vector<uint8_t> rgba)> didDrawPage;
    };

    // One page, off screen. Its calls are queued to the engine thread in order; the page is torn
    // down there once it is released.
    class Page {
    public:
        virtual ~Page() = default;
        virtual void loadHTML(uint64_t load, const std::string& html, const std::string& baseURL) = 0;
        virtual void loadURL(uint64_t load, const std::string& url) = 0;
        virtual void stopLoading() = 0;
        virtual void evaluateJavaScript(const std::string& script) = 0;
        virtual void addUserScript(const std::string& source) = 0;
        virtual void setSize(int width, int height) = 0;
    };

    virtual ~PageEngine() = default;
    // A page of that size in pixels reporting to `events`; null when the engine cannot start (GTK
    // opens no display). The engine thread starts with the first page.
    virtual std::shared_ptr<Page> openPage(int width, int height, Events events) = 0;
};

}
