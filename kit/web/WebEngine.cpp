#include "kit/web/WebEngine.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/Image.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>

namespace kit {

namespace {

const std::string ChannelName = "kxbridge";

std::optional<bool>& enabledOverride()
{
    static std::optional<bool> value;
    return value;
}

// The one thread on which GTK and WebKit live: it runs GLib's default main context for the rest of
// the process. Started on first use; never stopped (it ends with the process). Null when GTK could
// not open the display.
class EngineThread {
public:
    static EngineThread* get()
    {
        static EngineThread* thread = start();
        return thread;
    }

    // Queues work on the engine thread, in order.
    void post(std::function<void()> work)
    {
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        g_source_attach(source, g_main_context_default());
        g_source_unref(source);
    }

private:
    static EngineThread* start()
    {
        std::promise<bool> started;
        auto result = started.get_future();
        static GMainLoop* loop = nullptr;
        static std::thread thread([&started] {
            if (!gtk_init_check(nullptr, nullptr)) {
                started.set_value(false);
                return;
            }
            loop = g_main_loop_new(g_main_context_default(), FALSE);
            started.set_value(true);
            g_main_loop_run(loop);
        });
        bool ok = result.get();
        // The engine thread ends before the process's static objects go: WebKit aborts when they
        // are torn down under a running loop.
        std::atexit([] {
            if (loop) {
                GMainLoop* running = loop;
                EngineThread().post([running] { g_main_loop_quit(running); });
            }
            if (thread.joinable())
                thread.join();
        });
        return ok ? new EngineThread : nullptr;
    }
};

Error engineError(const GError* error)
{
    if (error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        return Error::url(URLError::Cancelled);
    return Error { URLErrorDomain, static_cast<long>(URLError::CannotConnectToHost), std::string(error ? error->message : "the page could not be loaded") };
}

// Straight RGBA from cairo's premultiplied native-endian ARGB.
std::shared_ptr<const Image> imageFromSurface(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return nullptr;
    Image::Bitmap bitmap { width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* out = &bitmap.rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = row[x];
            unsigned a = pixel >> 24;
            auto unmultiply = [a](unsigned c) { return static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a)); };
            out[x * 4] = unmultiply((pixel >> 16) & 0xFF);
            out[x * 4 + 1] = unmultiply((pixel >> 8) & 0xFF);
            out[x * 4 + 2] = unmultiply(pixel & 0xFF);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return Image::imageWithBitmap(std::move(bitmap));
}

}

// Engine-thread state of one engine. Only the engine thread touches it, except `owner`, which is
// set before the first event and only copied there (locked on the main thread).
struct WebEngine::Impl : std::enable_shared_from_this<WebEngine::Impl> {
    std::weak_ptr<WebEngine> owner;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    uint64_t currentLoad = 0;
    // The address of a load we started, whose navigation needs no question.
    std::string expectedURI;
    bool alive = true;

    // Runs `work` on the main thread with the engine, unless it is gone by then.
    template<typename Work>
    void toMain(Work work)
    {
        RunLoop::main().post([weak = owner, work = std::move(work)]() mutable {
            if (auto engine = weak.lock())
                work(*engine);
        });
    }

    void snapshotAfter(unsigned milliseconds)
    {
        auto* keep = new std::shared_ptr<Impl>(shared_from_this());
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, milliseconds,
            [](gpointer data) -> gboolean {
                auto& self = *static_cast<std::shared_ptr<Impl>*>(data);
                if (self->alive)
                    self->snapshot();
                return G_SOURCE_REMOVE;
            },
            keep, [](gpointer data) { delete static_cast<std::shared_ptr<Impl>*>(data); });
    }

    void snapshot()
    {
        auto* keep = new std::shared_ptr<Impl>(shared_from_this());
        webkit_web_view_get_snapshot(
            view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<Impl>> self(static_cast<std::shared_ptr<Impl>*>(data));
                cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
                if (!surface)
                    return;
                auto image = imageFromSurface(surface);
                cairo_surface_destroy(surface);
                if (image && (*self)->alive)
                    (*self)->toMain([image](WebEngine& engine) {
                        if (engine.m_client.didDrawPage)
                            engine.m_client.didDrawPage(image);
                    });
            },
            keep);
    }

    void loadURI(uint64_t load, const std::string& uri)
    {
        currentLoad = load;
        expectedURI = uri;
        webkit_web_view_load_uri(view, uri.c_str());
    }

    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return FALSE;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        auto navigation = static_cast<Navigation>(std::clamp(static_cast<int>(webkit_navigation_action_get_navigation_type(action)), 0, 5));
        bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        if (!newWindow && (webkit_navigation_action_is_redirect(action) || uri == self->expectedURI || uri == "about:blank")) {
            if (uri == self->expectedURI)
                self->expectedURI.clear();
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        // Asked on the main thread. A page that wants a new window gets the address in this view
        // instead, as a link.
        if (newWindow) {
            webkit_policy_decision_ignore(decision);
            decision = nullptr;
            navigation = Navigation::LinkClicked;
        } else {
            g_object_ref(decision);
        }
        // Answered exactly once: by the main thread's decision, or refused when that is dropped.
        struct Pending {
            std::shared_ptr<Impl> impl;
            WebKitPolicyDecision* decision;
            std::string uri;
            std::atomic<bool> answered = false;
            void answer(bool allow, uint64_t load)
            {
                if (answered.exchange(true))
                    return;
                EngineThread::get()->post([engine = impl, held = decision, address = uri, allow, load] {
                    if (held) {
                        if (allow && engine->alive) {
                            engine->currentLoad = load;
                            webkit_policy_decision_use(held);
                        } else {
                            webkit_policy_decision_ignore(held);
                        }
                        g_object_unref(held);
                    } else if (allow && engine->alive) {
                        engine->loadURI(load, address);
                    }
                });
            }
            ~Pending() { answer(false, 0); }
        };
        auto pending = std::make_shared<Pending>();
        pending->impl = self->shared_from_this();
        pending->decision = decision;
        pending->uri = uri;
        self->toMain([pending, uri, navigation](WebEngine& engine) {
            if (!engine.m_client.decidePolicy)
                return;
            engine.m_client.decidePolicy(uri, navigation, [pending](bool allow, uint64_t load) { pending->answer(allow, load); });
        });
        return TRUE;
    }

    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        if (event != WEBKIT_LOAD_FINISHED)
            return;
        const char* title = webkit_web_view_get_title(view);
        self->toMain([load = self->currentLoad, title = std::string(title ? title : "")](WebEngine& engine) {
            if (engine.m_client.didFinish)
                engine.m_client.didFinish(load, title);
        });
        self->snapshotAfter(30);
        self->snapshotAfter(300);
    }

    static void titleChanged(WebKitWebView* view, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        const char* title = webkit_web_view_get_title(view);
        self->toMain([load = self->currentLoad, title = std::string(title ? title : "")](WebEngine& engine) {
            if (engine.m_client.didChangeTitle)
                engine.m_client.didChangeTitle(load, title);
        });
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        // A load cut short by a newer one, or by stop, is the newer one's business.
        bool cancelled = error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
        bool interrupted = error && error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
        if (!cancelled && !interrupted)
            self->toMain([load = self->currentLoad, failure = engineError(error)](WebEngine& engine) {
                if (engine.m_client.didFail)
                    engine.m_client.didFail(load, failure);
            });
        return TRUE; // no engine error page
    }

    static void messageReceived(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value))
            return;
        char* text = jsc_value_to_string(value);
        const char* uri = webkit_web_view_get_uri(self->view);
        self->toMain([message = std::string(text), page = std::string(uri ? uri : "")](WebEngine& engine) {
            if (engine.m_client.didReceiveMessage)
                engine.m_client.didReceiveMessage(message, page);
        });
        g_free(text);
    }

    void build(Size size)
    {
        content = webkit_user_content_manager_new();
        g_signal_connect(content, ("script-message-received::" + ChannelName).c_str(), G_CALLBACK(messageReceived), this);
        webkit_user_content_manager_register_script_message_handler(content, ChannelName.c_str());
        // A context of our own: the engine's default one is released by an exit handler on the
        // process's main thread, which WebKit refuses (it belongs to the engine thread).
        static WebKitWebContext* context = webkit_web_context_new_ephemeral();
        view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
        g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), this);
        g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(loadFailed), this);
        g_signal_connect(view, "notify::title", G_CALLBACK(titleChanged), this);
        window = gtk_offscreen_window_new();
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        resize(size);
        gtk_widget_show_all(window);
    }

    void resize(Size size)
    {
        int width = std::max(1, static_cast<int>(size.width));
        int height = std::max(1, static_cast<int>(size.height));
        gtk_widget_set_size_request(GTK_WIDGET(view), width, height);
        gtk_window_resize(GTK_WINDOW(window), width, height);
    }

    void destroy()
    {
        alive = false;
        g_signal_handlers_disconnect_by_data(view, this);
        g_signal_handlers_disconnect_by_data(content, this);
        webkit_web_view_stop_loading(view);
        gtk_widget_destroy(window);
        g_object_unref(content);
        view = nullptr;
        window = nullptr;
        content = nullptr;
    }
};

bool WebEngine::isEnabled()
{
    if (enabledOverride())
        return *enabledOverride();
    if (std::getenv("KAXOLIN_TESTING"))
        return false;
    if (const char* setting = std::getenv("KAXOLIN_WEB_ENGINE"); setting && std::string(setting) == "0")
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void WebEngine::setEnabled(bool enabled)
{
    enabledOverride() = enabled;
}

std::shared_ptr<WebEngine> WebEngine::create(Size size, Client client)
{
    if (!isEnabled() || !(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")))
        return nullptr;
    auto* thread = EngineThread::get();
    if (!thread)
        return nullptr;
    auto engine = std::shared_ptr<WebEngine>(new WebEngine);
    engine->m_client = std::move(client);
    engine->m_impl = std::make_shared<Impl>();
    engine->m_impl->owner = engine;
    thread->post([impl = engine->m_impl, size] { impl->build(size); });
    return engine;
}

WebEngine::~WebEngine()
{
    if (auto* thread = EngineThread::get())
        thread->post([impl = m_impl] { impl->destroy(); });
}

void WebEngine::loadHTML(uint64_t load, const std::string& html, const std::string& baseURL)
{
    EngineThread::get()->post([impl = m_impl, load, html, baseURL] {
        impl->currentLoad = load;
        impl->expectedURI = baseURL;
        webkit_web_view_load_html(impl->view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    });
}

void WebEngine::loadURL(uint64_t load, const std::string& url)
{
    EngineThread::get()->post([impl = m_impl, load, url] { impl->loadURI(load, url); });
}

void WebEngine::stopLoading()
{
    EngineThread::get()->post([impl = m_impl] { webkit_web_view_stop_loading(impl->view); });
}

void WebEngine::evaluateJavaScript(const std::string& script)
{
    EngineThread::get()->post([impl = m_impl, script] {
        webkit_web_view_evaluate_javascript(impl->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        impl->snapshotAfter(120);
    });
}

void WebEngine::addUserScript(const std::string& source)
{
    EngineThread::get()->post([impl = m_impl, source] {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(impl->content, script);
        webkit_user_script_unref(script);
    });
}

void WebEngine::setSize(Size size)
{
    EngineThread::get()->post([impl = m_impl, size] {
        impl->resize(size);
        impl->snapshotAfter(120);
    });
}

void WebEngine::tap(Point point)
{
    // The element under the finger gets the mouse events and a click, as a tap gives them.
    char script[512];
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
    std::snprintf(script, sizeof script, "window.scrollBy(0,%.1f)", dy);
    evaluateJavaScript(script);
}

const std::string& WebEngine::channelName() const
{
    return ChannelName;
}

}
