/*
 * Plays the desktop's secret storage for a test, on a private message bus inside the test process.
 * The constructor spawns the bus daemon, reads its address and starts a thread that registers the
 * objects, takes the service's name and runs a main loop. Client calls arrive in callMethod on
 * that thread, which answers with fixed replies or, while the collection is locked, with the path
 * of a new prompt. A prompt shown stays pending until the test, the client or a timeout completes
 * it. The test's thread and the service's thread share one State, whose mutex guards the prompt
 * and lock fields and whose condition variable wakes waiting tests.
 */
#include "tests/app/FakeSecretService.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace apptest {

namespace {

constexpr const char* ServicePath = "/org/freedesktop/secrets";
constexpr const char* CollectionPath = "/org/freedesktop/secrets/collection/login";
constexpr const char* SessionPath = "/org/freedesktop/secrets/session/s1";
// An object path cannot be an empty string, so a reply that has no object or needs no prompt
// carries the root path instead.
constexpr const char* NoPath = "/";

// GDBus checks incoming arguments against these signatures before it calls the handler, and the
// reply tuples built in callMethod must match the out arguments here. A method added there must be
// declared here too, or calls to it never reach the handler.
constexpr const char* Introspection = R"(<node>
<interface name='org.freedesktop.Secret.Service'>
  <method name='OpenSession'><arg type='s' direction='in'/><arg type='v' direction='in'/><arg type='v' direction='out'/><arg type='o' direction='out'/></method>
  <method name='CreateCollection'><arg type='a{sv}' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/><arg type='o' direction='out'/></method>
  <method name='SearchItems'><arg type='a{ss}' direction='in'/><arg type='ao' direction='out'/><arg type='ao' direction='out'/></method>
  <method name='Unlock'><arg type='ao' direction='in'/><arg type='ao' direction='out'/><arg type='o' direction='out'/></method>
  <method name='Lock'><arg type='ao' direction='in'/><arg type='ao' direction='out'/><arg type='o' direction='out'/></method>
  <method name='GetSecrets'><arg type='ao' direction='in'/><arg type='o' direction='in'/><arg type='a{o(oayays)}' direction='out'/></method>
  <method name='ReadAlias'><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  <method name='SetAlias'><arg type='s' direction='in'/><arg type='o' direction='in'/></method>
  <property name='Collections' type='ao' access='read'/>
</interface>
<interface name='org.freedesktop.Secret.Collection'>
  <method name='Delete'><arg type='o' direction='out'/></method>
  <method name='SearchItems'><arg type='a{ss}' direction='in'/><arg type='ao' direction='out'/></method>
  <method name='CreateItem'><arg type='a{sv}' direction='in'/><arg type='(oayays)' direction='in'/><arg type='b' direction='in'/><arg type='o' direction='out'/><arg type='o' direction='out'/></method>
  <property name='Items' type='ao' access='read'/>
  <property name='Label' type='s' access='readwrite'/>
  <property name='Locked' type='b' access='read'/>
  <property name='Created' type='t' access='read'/>
  <property name='Modified' type='t' access='read'/>
</interface>
<interface name='org.freedesktop.Secret.Prompt'>
  <method name='Prompt'><arg type='s' direction='in'/></method>
  <method name='Dismiss'/>
  <signal name='Completed'><arg type='b'/><arg type='v'/></signal>
</interface>
<interface name='org.freedesktop.Secret.Session'>
  <method name='Close'/>
</interface>
</node>)";

const char* const OneCollection[] = { CollectionPath, nullptr };

}

// The registered objects and the timeouts hold a bare pointer to this, so it must outlive the
// service's thread and its connection.
struct FakeSecretService::State {
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex.
    int prompts = 0;
    // Numbers the prompt paths and is not set back by reset, so a later prompt never gets the path
    // of an earlier one.
    int promptsMade = 0;
    bool locked = true;
    bool autoDismissed = false;
    std::string prompt; // the prompt shown last
    bool promptUnlocks = true; // whether it unlocks (else it creates an item)
    std::vector<std::string> itemPrompts; // the prompts that create an item
    bool promptPending = false; // its Prompt was called and it has not completed

    // The service's thread's; set before the service answers anything.
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    // At most one of started and failed becomes true, once serve knows the outcome; the
    // constructor waits for either.
    bool started = false;
    bool failed = false;

    // The result belongs to the node, so the caller does not release it. It is null for a name the
    // XML lacks.
    GDBusInterfaceInfo* interface(const char* name) const { return g_dbus_node_info_lookup_interface(node, name); }

    // Completes the pending prompt. Any thread (GDBus sends from any thread).
    void complete(bool dismissed, bool automatic)
    {
        std::string path;
        bool unlocks;
        {
            std::lock_guard lock(mutex);
            // The timeout, the client's Dismiss and the test may each try to complete a prompt.
            // The first clears the pending flag and sends the signal; a call that finds nothing
            // pending sends none.
            if (!promptPending)
                return;
            promptPending = false;
            // Copied under the lock because the signal is sent after the lock is released.
            path = prompt;
            unlocks = promptUnlocks;
            if (automatic)
                autoDismissed = true;
            // Unlocked before the signal goes out, so a client that asks again on hearing
            // Completed finds the collection open. Accepting an item's prompt unlocks it as well.
            if (!dismissed)
                locked = false;
        }
        // What an unlock's prompt hands back: what it unlocked; an item's: the item (none here).
        GVariant* result = !unlocks ? g_variant_new_object_path(NoPath) : g_variant_new_objv(dismissed ? nullptr : OneCollection, dismissed ? 0 : 1);
        g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), "org.freedesktop.Secret.Prompt", "Completed",
            g_variant_new("(bv)", dismissed, result), nullptr);
        changed.notify_all();
    }

    // A new prompt object; its path.
    std::string makePrompt(bool unlocks);
};

namespace {

using State = FakeSecretService::State;

// The new value has a floating reference, which the tuple it is put into, or GDBus for a property,
// takes over. Callers do not release it.
GVariant* emptyPaths()
{
    return g_variant_new_objv(nullptr, 0);
}

// Runs on the service's thread for every registered object, and tells them apart by interface,
// then by method. Each path must answer the invocation exactly once, since answering also gives up
// the invocation.
void callMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* method, GVariant* parameters,
    GDBusMethodInvocation* invocation, gpointer data)
{
    auto* state = static_cast<State*>(data);
    std::string name = method;
    if (std::strcmp(interface, "org.freedesktop.Secret.Service") == 0) {
        if (name == "OpenSession") {
            const gchar* algorithm = nullptr;
            GVariant* input = nullptr;
            // The & borrows the algorithm's text from the parameters, while the variant comes with
            // a reference of its own that has to be released.
            g_variant_get(parameters, "(&sv)", &algorithm, &input);
            g_variant_unref(input);
            // libsecret first offers an encrypted session and falls back to a plain one on this
            // NotSupported error, so any other error name would break the fallback.
            if (std::strcmp(algorithm, "plain") != 0) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported", "plain only");
                return;
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(vo)", g_variant_new_string(""), SessionPath));
        } else if (name == "CreateCollection") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", CollectionPath, NoPath));
        } else if (name == "SearchItems") {
            // Nothing is ever found, unlocked or locked, because CreateItem keeps nothing.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao@ao)", emptyPaths(), emptyPaths()));
        } else if (name == "Unlock") {
            // The flag is copied in a scope of its own: makePrompt takes the same mutex, which is
            // not recursive, so calling it with the lock held would deadlock.
            bool locked;
            {
                std::lock_guard lock(state->mutex);
                locked = state->locked;
            }
            if (!locked) {
                // The requested paths are not read; the login collection is reported as unlocked
                // whatever was asked for.
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", g_variant_new_objv(OneCollection, 1), NoPath));
                return;
            }
            auto prompt = state->makePrompt(true);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", emptyPaths(), prompt.c_str()));
        } else if (name == "Lock") {
            // Reports that nothing was locked and leaves the flag alone; only reset locks the
            // collection again.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", emptyPaths(), NoPath));
        } else if (name == "GetSecrets") {
            // An empty array has no element to take its type from, so the entry type is given.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{o(oayays)})", g_variant_new_array(G_VARIANT_TYPE("{o(oayays)}"), nullptr, 0)));
        } else if (name == "ReadAlias") {
            const gchar* alias = nullptr;
            g_variant_get(parameters, "(&s)", &alias);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", std::strcmp(alias, "default") == 0 ? CollectionPath : NoPath));
        } else {
            // Of the declared methods only SetAlias gets here; it has no out arguments, hence the
            // empty reply.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
        return;
    }
    if (std::strcmp(interface, "org.freedesktop.Secret.Collection") == 0) {
        if (name == "SearchItems") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao)", emptyPaths()));
        } else if (name == "CreateItem") {
            bool locked;
            {
                std::lock_guard lock(state->mutex);
                locked = state->locked;
            }
            // While locked the user would be asked first; unlocked, the item is taken (and not kept).
            std::string prompt = locked ? state->makePrompt(false) : NoPath;
            // Exactly one of the two paths is real: locked gives no item and a prompt, unlocked
            // gives an item and no prompt.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", locked ? NoPath : "/org/freedesktop/secrets/collection/login/i1", prompt.c_str()));
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", NoPath));
        }
        return;
    }
    if (std::strcmp(interface, "org.freedesktop.Secret.Prompt") == 0) {
        if (name == "Prompt") {
            {
                std::lock_guard lock(state->mutex);
                ++state->prompts;
                // One handler serves all prompt objects, so the path called tells which prompt
                // this is.
                state->prompt = path;
                // If Unlock made p1 and CreateItem made p2, only p2 is in the list: p1 gives true
                // and p2 false, which decides the kind of result complete sends.
                state->promptUnlocks = std::find(state->itemPrompts.begin(), state->itemPrompts.end(), path) == state->itemPrompts.end();
                state->promptPending = true;
            }
            // Wakes waitForPrompts, which counts prompts shown, not prompts made.
            state->changed.notify_all();
            g_dbus_method_invocation_return_value(invocation, nullptr);
            // No answer in time: dismissed, as a desktop would once its dialog is closed.
            GSource* timeout = g_timeout_source_new(static_cast<guint>(FakeSecretService::AutoDismissSeconds * 1000));
            g_source_set_callback(
                timeout, [](gpointer pending) -> gboolean {
                    static_cast<State*>(pending)->complete(true, true);
                    return G_SOURCE_REMOVE;
                },
                state, nullptr);
            g_source_attach(timeout, state->context);
            // The context keeps its own reference until the source has fired, so the local one can
            // go.
            g_source_unref(timeout);
        } else {
            // Dismiss from the client counts as dismissed but not as automatic, so autoDismissed
            // stays as it was.
            state->complete(true, false);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**, gpointer data)
{
    auto* state = static_cast<State*>(data);
    std::string name = property;
    if (name == "Collections")
        return g_variant_new_objv(OneCollection, 1);
    if (name == "Items")
        return emptyPaths();
    if (name == "Label")
        return g_variant_new_string("Login");
    if (name == "Locked") {
        std::lock_guard lock(state->mutex);
        return g_variant_new_boolean(state->locked);
    }
    // Created and Modified remain, both declared as 64-bit unsigned, so the value must have that
    // type.
    return g_variant_new_uint64(0);
}

// Accepts a new Label and drops it; the next read still gives the fixed one.
gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, GError**, gpointer)
{
    return TRUE;
}

const GDBusInterfaceVTable Handlers = { callMethod, getProperty, setProperty, { nullptr } };

// GDBus calls the handlers in the thread-default context of the thread that registers, so this
// must run on the service's thread. The identifier returned is zero on failure.
bool registerObject(State& state, const char* path, const char* interface)
{
    return g_dbus_connection_register_object(state.connection, path, state.interface(interface), &Handlers, &state, nullptr, nullptr) != 0;
}

}

// The object is registered before its path is returned, so the client can call Prompt as soon as
// it has the reply. The first path ends in p1, the next in p2.
std::string FakeSecretService::State::makePrompt(bool unlocks)
{
    std::string path;
    {
        std::lock_guard lock(mutex);
        path = "/org/freedesktop/secrets/prompt/p" + std::to_string(++promptsMade);
        if (!unlocks)
            itemPrompts.push_back(path);
    }
    registerObject(*this, path.c_str(), "org.freedesktop.Secret.Prompt");
    return path;
}

// Returns early, with no thread started, when the pipe, the daemon or its address fails; the
// destructor therefore checks each piece before releasing it.
FakeSecretService::FakeSecretService()
    : m_state(std::make_shared<State>())
{
    // The bus: a dbus-daemon of the session kind, which prints its address once it listens.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The daemon's standard output becomes the pipe, which is where --print-address=1 writes. The
    // parent closes its own write end after the spawn, so reading reports the end if the daemon
    // dies.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    char daemon[] = "dbus-daemon";
    char session[] = "--session";
    char nofork[] = "--nofork";
    char print[] = "--print-address=1";
    char* arguments[] = { daemon, session, nofork, print, nullptr };
    int spawned = posix_spawnp(&m_daemon, daemon, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        // Marks that there is no process, so the destructor signals and waits for none.
        m_daemon = -1;
        ::close(pipe[0]);
        return;
    }
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string line;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
        pollfd readable { pipe[0], POLLIN, 0 };
        // Waits at most 100 milliseconds at a time, so the ten-second limit is checked even when
        // the daemon prints nothing.
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[256];
        ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        // The address may arrive in pieces, so they are gathered until the newline that ends it.
        line.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipe[0]);
    if (line.find('\n') == std::string::npos)
        return;
    m_address = line.substr(0, line.find('\n'));

    m_state->node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
    m_state->context = g_main_context_new();
    m_state->loop = g_main_loop_new(m_state->context, FALSE);
    // Started only after node, context and loop are set, since serve uses them without the lock.
    m_thread = std::thread([this] { serve(); });
    std::unique_lock lock(m_state->mutex);
    // A failure also ends the wait, so a service that cannot start does not cost the full ten
    // seconds.
    m_ready = m_state->changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_state->started || m_state->failed; }) && m_state->started;
}

void FakeSecretService::serve()
{
    auto& state = *m_state;
    // Must come before the connection and the registrations, which take their callback context
    // from the thread's default at that moment.
    g_main_context_push_thread_default(state.context);
    GError* error = nullptr;
    state.connection = g_dbus_connection_new_for_address_sync(m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION), nullptr, nullptr, &error);
    // The objects are registered before the name is requested, so a client that sees the name
    // finds them there. The chain stops at the first failure.
    bool ok = state.connection && registerObject(state, ServicePath, "org.freedesktop.Secret.Service")
        && registerObject(state, CollectionPath, "org.freedesktop.Secret.Collection")
        // libsecret stores into the default collection through its alias's path.
        && registerObject(state, "/org/freedesktop/secrets/aliases/default", "org.freedesktop.Secret.Collection")
        && registerObject(state, SessionPath, "org.freedesktop.Secret.Session");
    if (ok) {
        GVariant* reply = g_dbus_connection_call_sync(state.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.secrets", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        // Stays 0 when the call gets no reply, which then counts as failure.
        guint32 answer = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &answer);
            g_variant_unref(reply);
        }
        ok = answer == 1; // the primary owner
    }
    if (error)
        g_error_free(error);
    {
        std::lock_guard lock(state.mutex);
        (ok ? state.started : state.failed) = true;
    }
    state.changed.notify_all();
    if (ok)
        g_main_loop_run(state.loop);
    // Also reached after a failed start, where the connection may be null.
    if (state.connection) {
        g_dbus_connection_close_sync(state.connection, nullptr, nullptr);
        g_object_unref(state.connection);
    }
    g_main_context_pop_thread_default(state.context);
}

// The thread ends first because it uses the loop, context and node released after it. The daemon
// goes last, so the connection can still close in order.
FakeSecretService::~FakeSecretService()
{
    if (m_thread.joinable()) {
        g_main_loop_quit(m_state->loop);
        m_thread.join();
    }
    if (m_state->loop)
        g_main_loop_unref(m_state->loop);
    if (m_state->context)
        g_main_context_unref(m_state->context);
    if (m_state->node)
        g_dbus_node_info_unref(m_state->node);
    // A process id of 0 or -1 would make kill signal a whole group of processes. Waiting
    // afterwards keeps the ended daemon from staying as a zombie.
    if (m_daemon > 0) {
        ::kill(m_daemon, SIGTERM);
        int status = 0;
        ::waitpid(m_daemon, &status, 0);
    }
}

int FakeSecretService::promptsShown() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->prompts;
}

// The count is the total since the last reset, not further prompts: after one prompt, waiting for
// the next needs 2. Returns at once if already reached, and false when time runs out.
bool FakeSecretService::waitForPrompts(int count, double seconds)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_state->prompts >= count; });
}

// Does nothing unless a prompt is pending, so a test waits with waitForPrompts first.
void FakeSecretService::completePrompt(bool dismissed)
{
    m_state->complete(dismissed, false);
}

bool FakeSecretService::autoDismissed() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->autoDismissed;
}

bool FakeSecretService::locked() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->locked;
}

}

namespace apptest {

void FakeSecretService::reset()
{
    // Ends a prompt left pending before the counters are cleared. It comes before the lock because
    // complete takes the same mutex.
    m_state->complete(true, false);
    std::lock_guard lock(m_state->mutex);
    m_state->prompts = 0;
    m_state->locked = true;
    m_state->autoDismissed = false;
}

}
