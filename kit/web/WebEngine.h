#pragma once

#include "kit/base/Error.h"
#include "kit/ui/Geometry.h"
#include "kit/web/PageEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kit {

class Image;

// The page engine behind a WebView: WebKitGTK, run off screen (a GtkOffscreenWindow) on an engine
// thread of its own, so that our window host and the headless snapshots stay as they are. The page
// is drawn by the engine into pixels, which come back as a picture for our renderer (a snapshot
// after a load, a script, a tap or a resize); a tap gives the element under the finger the mouse
// events and a click, a drag scrolls the page. Every navigation the page starts is put to the web
// view's delegate and answered (the engine's policy decisions wait for it). The bridge's messages
// come over a script-message channel, and its page-side script is a user script run at document
// start. The engine has an ephemeral context of its own: nothing of the pages (cookies, cache) is
// kept on disk, and WebKit's default context would be released on the wrong thread at exit.
//
// Nothing of GTK shows in this header: WebKitGTK, GTK and the libraries they bring (about ninety
// beyond the app's own, as ldd lists them) live in the page engine's module (PageEngine.h),
// libkaxolin_page_engine.so, built from kit/web/module/ at the top of the build folder. The first
// create() opens it with dlopen, beside the executable, else in the folder above it (where the
// tests and benchmarks find it), and never closes it; so a run that opens no page loads none of
// them.
//
// The engine runs only where there is a display (DISPLAY or WAYLAND_DISPLAY is set), not in a
// test process (KAXOLIN_TESTING) unless a test turns it on with setEnabled (tests that need it run
// under tests/on-display), and not with KAXOLIN_WEB_ENGINE=0; elsewhere create() gives null and the
// WebView keeps its page without drawing it. So does a missing module (said once on the error
// output).
//
// Threads: every call and every callback on the main thread. The engine thread owns all GTK and
// WebKit objects; calls are queued to it in order and its events are posted back to the main run
// loop, where they are dropped once the engine object is gone.
//
// Processes: WebKit loads and runs the pages in processes of its own (a WebKitNetworkProcess, and a
// WebKitWebProcess for each page), children of this one that share its standard output and error.
// They end by themselves once they see this process has gone, a little after it; tests on a display
// run under tests/on-display, which ends them with the test (ctest waits for whatever holds a
// test's output).
class WebEngine : public std::enable_shared_from_this<WebEngine> {
public:
    // The navigation kinds, numbered as the WebView's.
    enum class Navigation { LinkClicked,
        FormSubmitted,
        BackForward,
        Reload,
        FormResubmitted,
        Other };
    using Decision = std::function<void(bool allow, uint64_t loadIdentifier)>;
    struct Client {
        // A navigation the page started (not one of ours): answer once, allow with the identifier
        // of the new load, or refuse.
        std::function<void(const std::string& url, Navigation, Decision)> decidePolicy;
        // The load with that identifier finished (title of the page) or failed.
        std::function<void(uint64_t load, const std::string& title)> didFinish;
        std::function<void(uint64_t load, const Error&)> didFail;
        // The page of that load has a new title (pages may set it after they finish).
        std::function<void(uint64_t load, const std::string& title)> didChangeTitle;
        // A message the page posted through the bridge's channel, with the page's address then.
        std::function<void(const std::string& message, const std::string& pageURL)> didReceiveMessage;
        // New pixels of the visible page.
        std::function<void(std::shared_ptr<const Image>)> didDrawPage;
    };

    // Whether web views get an engine: on by default where a display is, off in tests.
    static bool isEnabled();
    static void setEnabled(bool);
    // Null when the engine is off or cannot start.
    static std::shared_ptr<WebEngine> create(Size, Client);
    ~WebEngine();

    // Each load gets the next identifier, given back in its callbacks.
    uint64_t nextLoadIdentifier() { return ++m_lastLoad; }
    void loadHTML(uint64_t load, const std::string& html, const std::string& baseURL);
    void loadURL(uint64_t load, const std::string& url);
    void stopLoading();
    void evaluateJavaScript(const std::string& script);
    // Run at the start of every later page, before the page's own scripts.
    void addUserScript(const std::string& source);
    void setSize(Size);
    void tap(Point);
    void scrollBy(double dy);

    const std::string& channelName() const;

private:
    WebEngine() = default;

    Client m_client;
    uint64_t m_lastLoad = 0;
    std::shared_ptr<PageEngine::Page> m_page; // the module's page; its work runs on the engine thread
};

}
