// The page engine's module: WebKitGTK on GTK 3, built as a shared library of its own and opened by
// WebEngine when the first page opens (kit/web/PageEngine.h), so that WebKitGTK, GTK and what they
// bring are loaded only by a run that shows a page. The only file that includes GTK or WebKit; it
// uses nothing of kit but the interface.
#include "kit/web/PageEngine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using kit::PageEngine;

// The one thread on which GTK and WebKit live: it runs GLib's default main context for the rest of
// the process. Started with the first page; never stopped (it ends with the process). Null when GTK
// could not open the display.
class EngineThread {
public:
    static EngineThread* get()
    {
        static EngineThread* thread = start();
        return thread;
    }

    // Queues work on the engine thread, in order. Any thread.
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

// Straight RGBA from cairo's premultiplied native-endian ARGB; empty for no picture.
std::vector<uint8_t> pixelsOf(cairo_surface_t* surface, int& width, int& height)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* out = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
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
    return rgba;
}

// Engine-thread state of one page. Only the engine thread touches it but for `events`, which is
// set before the page is built and only read afterwards.
struct PageState : std::enable_shared_from_this<PageState> {
    PageEngine::Events events;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    uint64_t currentLoad = 0;
    // The address of a load we started, whose navigation needs no question.
    std::string expectedURI;
    bool alive = true;

    void snapshotAfter(unsigned milliseconds)
    {
        auto* keep = new std::shared_ptr<PageState>(shared_from_this());
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, milliseconds,
            [](gpointer data) -> gboolean {
                auto& self = *static_cast<std::shared_ptr<PageState>*>(data);
                if (self->alive)
                    self->snapshot();
                return G_SOURCE_REMOVE;
            },
            keep, [](gpointer data) { delete static_cast<std::shared_ptr<PageState>*>(data); });
    }

    void snapshot()
    {
        auto* keep = new std::shared_ptr<PageState>(shared_from_this());
        webkit_web_view_get_snapshot(
            view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<PageState>> self(static_cast<std::shared_ptr<PageState>*>(data));
                cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
                if (!surface)
                    return;
                int width = 0, height = 0;
                auto rgba = pixelsOf(surface, width, height);
                cairo_surface_destroy(surface);
                if (!rgba.empty() && (*self)->alive && (*self)->events.didDrawPage)
                    (*self)->events.didDrawPage(width, height, std::move(rgba));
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
        auto* self = static_cast<PageState*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return FALSE;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        int navigation = std::clamp(static_cast<int>(webkit_navigation_action_get_navigation_type(action)), 0, 5);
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
            navigation = 0; // a link clicked
        } else {
            g_object_ref(decision);
        }
        // Answered exactly once: by the main thread's decision, or refused when that is dropped.
        struct Pending {
            std::shared_ptr<PageState> page;
            WebKitPolicyDecision* decision;
            std::string uri;
            std::atomic<bool> answered = false;
            void answer(bool allow, uint64_t load)
            {
                if (answered.exchange(true))
                    return;
                EngineThread::get()->post([page = page, held = decision, address = uri, allow, load] {
                    if (held) {
                        if (allow && page->alive) {
                            page->currentLoad = load;
                            webkit_policy_decision_use(held);
                        } else {
                            webkit_policy_decision_ignore(held);
                        }
                        g_object_unref(held);
                    } else if (allow && page->alive) {
                        page->loadURI(load, address);
                    }
                });
            }
            ~Pending() { answer(false, 0); }
        };
        auto pending = std::make_shared<Pending>();
        pending->page = self->shared_from_this();
        pending->decision = decision;
        pending->uri = uri;
        if (self->events.decidePolicy)
            self->events.decidePolicy(uri, navigation, [pending](bool allow, uint64_t load) { pending->answer(allow, load); });
        return TRUE;
    }

    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<PageState*>(data);
        if (event != WEBKIT_LOAD_FINISHED)
            return;
        const char* title = webkit_web_view_get_title(view);
        if (self->events.didFinish)
            self->events.didFinish(self->currentLoad, title ? title : "");
        self->snapshotAfter(30);
        self->snapshotAfter(300);
    }

    static void titleChanged(WebKitWebView* view, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<PageState*>(data);
        const char* title = webkit_web_view_get_title(view);
        if (self->events.didChangeTitle)
            self->events.didChangeTitle(self->currentLoad, title ? title : "");
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* self = static_cast<PageState*>(data);
        // A load cut short by a newer one, or by stop, is the newer one's business.
        bool cancelled = error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
        bool interrupted = error && error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
        if (!cancelled && !interrupted && self->events.didFail)
            self->events.didFail(self->currentLoad, false, error ? error->message : "the page could not be loaded");
        return TRUE; // no engine error page
    }

    static void messageReceived(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto* self = static_cast<PageState*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value))
            return;
        char* text = jsc_value_to_string(value);
        const char* uri = webkit_web_view_get_uri(self->view);
        if (self->events.didReceiveMessage)
            self->events.didReceiveMessage(text, uri ? uri : "");
        g_free(text);
    }

    void build(int width, int height)
    {
        content = webkit_user_content_manager_new();
        g_signal_connect(content, ("script-message-received::" + std::string(PageEngine::ChannelName)).c_str(), G_CALLBACK(messageReceived), this);
        webkit_user_content_manager_register_script_message_handler(content, PageEngine::ChannelName);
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
        resize(width, height);
        gtk_widget_show_all(window);
    }

    void resize(int width, int height)
    {
        width = std::max(1, width);
        height = std::max(1, height);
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

// The main thread's handle of one page: every call queued to the engine thread.
class WebKitPage final : public PageEngine::Page {
public:
    WebKitPage(EngineThread& thread, std::shared_ptr<PageState> state)
        : m_thread(thread)
        , m_state(std::move(state))
    {
    }
    ~WebKitPage() override
    {
        m_thread.post([state = m_state] { state->destroy(); });
    }

    void loadHTML(uint64_t load, const std::string& html, const std::string& baseURL) override
    {
        m_thread.post([state = m_state, load, html, baseURL] {
            state->currentLoad = load;
            state->expectedURI = baseURL;
            webkit_web_view_load_html(state->view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
        });
    }
    void loadURL(uint64_t load, const std::string& url) override
    {
        m_thread.post([state = m_state, load, url] { state->loadURI(load, url); });
    }
    void stopLoading() override
    {
        m_thread.post([state = m_state] { webkit_web_view_stop_loading(state->view); });
    }
    void evaluateJavaScript(const std::string& script) override
    {
        m_thread.post([state = m_state, script] {
            webkit_web_view_evaluate_javascript(state->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
            state->snapshotAfter(120);
        });
    }
    void addUserScript(const std::string& source) override
    {
        m_thread.post([state = m_state, source] {
            WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(state->content, script);
            webkit_user_script_unref(script);
        });
    }
    void setSize(int width, int height) override
    {
        m_thread.post([state = m_state, width, height] {
            state->resize(width, height);
            state->snapshotAfter(120);
        });
    }

private:
    EngineThread& m_thread;
    std::shared_ptr<PageState> m_state;
};

class WebKitPageEngine final : public PageEngine {
public:
    std::shared_ptr<Page> openPage(int width, int height, Events events) override
    {
        auto* thread = EngineThread::get();
        if (!thread)
            return nullptr;
        auto state = std::make_shared<PageState>();
        state->events = std::move(events);
        thread->post([state, width, height] { state->build(width, height); });
        return std::make_shared<WebKitPage>(*thread, std::move(state));
    }
};

}

extern "C" __attribute__((visibility("default"))) kit::PageEngine* kaxolin_page_engine()
{
    // The engine thread (GTK on the display) starts with the first page; a display GTK cannot open
    // then gives pages nothing.
    static WebKitPageEngine engine;
    return &engine;
}
