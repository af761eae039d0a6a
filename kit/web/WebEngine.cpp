/*
 * Joins a web view's client to a page run by a separately loaded engine module. create() checks
 * the switches and the display, opens the module through pageEngine(), and wraps the page's events
 * in tasks for the main run loop that hold the engine object weakly. Calls in the other direction
 * go straight to m_page, with tap and scrollBy first turned into scripts. create() hands out no
 * object without a page, so the methods use m_page unchecked.
 */
#include "kit/web/WebEngine.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/Image.h"
#include "kit/web/PageEngine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace kit {

namespace {

// Empty until setEnabled is called; from then on its value outranks the environment variables.
std::optional<bool>& enabledOverride()
{
    static std::optional<bool> value;
    return value;
}

bool hasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The folder of the running executable; empty when the system does not say.
std::filesystem::path executableFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for the one added below.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    return std::filesystem::path(path).parent_path();
}

// The page engine's module, opened on first use and never closed (its engine thread runs until the
// process ends). Null when it is not there or does not load; said once on the error output.
PageEngine* pageEngine()
{
    // The initialiser runs once, so a failure is remembered too: later calls return null without
    // another try or message.
    static PageEngine* engine = []() -> PageEngine* {
        std::filesystem::path folder = executableFolder();
        std::string tried;
        for (const auto& candidate : { folder / PageEngine::ModuleFileName, folder.parent_path() / PageEngine::ModuleFileName }) {
            // With an empty folder the candidate would be a bare file name, which dlopen looks up
            // in the system's library paths.
            if (folder.empty())
                break;
            // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL
            // keeps the module's symbols out of other libraries' lookups.
            void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* why = dlerror();
                tried += std::string("\n  ") + (why ? why : candidate.string());
                continue;
            }
            using EntryPoint = PageEngine* (*)();
            if (auto entry = reinterpret_cast<EntryPoint>(dlsym(module, PageEngine::EntryPoint)))
                return entry();
            tried += "\n  " + candidate.string() + ": no entry point";
        }
        std::fprintf(stderr, "the page engine could not be loaded; web pages are not drawn:%s\n", tried.c_str());
        return nullptr;
    }();
    return engine;
}

}

bool WebEngine::isEnabled()
{
    if (enabledOverride())
        return *enabledOverride();
    // Any value counts, and this comes before the next setting: KAXOLIN_WEB_ENGINE=1 does not turn
    // the engine on in a test process.
    if (std::getenv("KAXOLIN_TESTING"))
        return false;
    if (const char* setting = std::getenv("KAXOLIN_WEB_ENGINE"); setting && std::string(setting) == "0")
        return false;
    return hasDisplay();
}

void WebEngine::setEnabled(bool enabled)
{
    enabledOverride() = enabled;
}

std::shared_ptr<WebEngine> WebEngine::create(Size size, Client client)
{
    // The display is asked for again because setEnabled(true) makes isEnabled() skip that check.
    if (!isEnabled() || !hasDisplay())
        return nullptr;
    PageEngine* engine = pageEngine();
    if (!engine)
        return nullptr;
    // make_shared cannot reach the private constructor.
    auto made = std::shared_ptr<WebEngine>(new WebEngine);
    made->m_client = std::move(client);
    // The page's events come on the engine thread: each goes to the main run loop, where it is
    // dropped once this object is gone.
    std::weak_ptr<WebEngine> weak = made;
    auto toMain = [weak](auto work) {
        // The locked pointer keeps the object alive while its callback runs, even if the client
        // lets go of it there.
        RunLoop::main().post([weak, work = std::move(work)]() mutable {
            if (auto self = weak.lock())
                work(*self);
        });
    };
    PageEngine::Events events;
    // The strings are copied because the references end with the engine's call. If the object is
    // gone or the client has no handler, the decision is dropped unanswered, which refuses the
    // navigation.
    events.decidePolicy = [toMain](const std::string& url, int navigation, PageEngine::Decision decide) {
        toMain([url, navigation, decide = std::move(decide)](WebEngine& self) {
            if (self.m_client.decidePolicy)
                self.m_client.decidePolicy(url, static_cast<Navigation>(navigation), decide);
        });
    };
    events.didFinish = [toMain](uint64_t load, const std::string& title) {
        toMain([load, title](WebEngine& self) {
            if (self.m_client.didFinish)
                self.m_client.didFinish(load, title);
        });
    };
    events.didFail = [toMain](uint64_t load, bool cancelled, const std::string& message) {
        // A cancelled load loses its message; every other failure becomes CannotConnectToHost,
        // with the message telling the actual cause.
        Error failure = cancelled ? Error::url(URLError::Cancelled) : Error { URLErrorDomain, static_cast<long>(URLError::CannotConnectToHost), message };
        toMain([load, failure](WebEngine& self) {
            if (self.m_client.didFail)
                self.m_client.didFail(load, failure);
        });
    };
    events.didChangeTitle = [toMain](uint64_t load, const std::string& title) {
        toMain([load, title](WebEngine& self) {
            if (self.m_client.didChangeTitle)
                self.m_client.didChangeTitle(load, title);
        });
    };
    events.didReceiveMessage = [toMain](const std::string& message, const std::string& pageURL) {
        toMain([message, pageURL](WebEngine& self) {
            if (self.m_client.didReceiveMessage)
                self.m_client.didReceiveMessage(message, pageURL);
        });
    };
    events.didDrawPage = [toMain](int width, int height, std::vector<uint8_t> rgba) {
        // The picture is built on the engine thread, so only a pointer crosses to the main one.
        // Pixels that give no image are not reported.
        std::shared_ptr<const Image> image = Image::imageWithBitmap(Image::Bitmap { width, height, std::move(rgba) });
        if (!image)
            return;
        toMain([image](WebEngine& self) {
            if (self.m_client.didDrawPage)
                self.m_client.didDrawPage(image);
        });
    };
    // Fractions are cut off: a width of 320.7 opens a page 320 pixels wide.
    made->m_page = engine->openPage(static_cast<int>(size.width), static_cast<int>(size.height), std::move(events));
    if (!made->m_page)
        return nullptr;
    return made;
}

WebEngine::~WebEngine() = default;

void WebEngine::loadHTML(uint64_t load, const std::string& html, const std::string& baseURL)
{
    m_page->loadHTML(load, html, baseURL);
}

void WebEngine::loadURL(uint64_t load, const std::string& url)
{
    m_page->loadURL(load, url);
}

void WebEngine::stopLoading()
{
    m_page->stopLoading();
}

void WebEngine::evaluateJavaScript(const std::string& script)
{
    m_page->evaluateJavaScript(script);
}

void WebEngine::addUserScript(const std::string& source)
{
    m_page->addUserScript(source);
}

void WebEngine::setSize(Size size)
{
    m_page->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

void WebEngine::tap(Point point)
{
    // The element under the finger gets the mouse events and a click, as a tap gives them.
    char script[512];
    // The point is relative to the visible part of the page; where no element lies there, the
    // script does nothing. A tap at (12.34, 50) ends the script with (12.3,50.0).
    std::snprintf(script, sizeof script,
        "(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return;"
        "var o={bubbles:true,cancelable:true,clientX:x,clientY:y,view:window};"
        "e.dispatchEvent(new MouseEvent('mousedown',o));e.dispatchEvent(new MouseEvent('mouseup',o));e.click();})(%.1f,%.1f)",
        point.x, point.y);
    evaluateJavaScript(script);
}

void WebEngine::scrollBy(double dy)
{
    char script[64];
    // The distance is relative, and positive values move towards the page's end: -40 gives
    // window.scrollBy(0,-40.0).
    std::snprintf(script, sizeof script, "window.scrollBy(0,%.1f)", dy);
    evaluateJavaScript(script);
}

const std::string& WebEngine::channelName() const
{
    // Static because the caller gets a reference, while the constant is a plain character pointer.
    static const std::string name = PageEngine::ChannelName;
    return name;
}

}
