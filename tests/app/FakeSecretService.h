#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace apptest {

// A Secret Service for the keyring's tests, on a private D-Bus session bus of its own: a
// dbus-daemon started for the fixture (its address read within ten seconds, the daemon killed at
// the end), and on it, served by a thread of this process, as much of org.freedesktop.Secret.* as
// libsecret uses. One collection, "login", the default alias, locked; it holds no item. Its unlock
// (and an item created in it while locked) hands out a prompt, whose Prompt call is counted and
// then completes only when the test says (completePrompt), or, so that a test whose code waits for
// it on its own thread still ends, dismissed by itself after AutoDismissSeconds of real time.
class FakeSecretService {
public:
    static constexpr double AutoDismissSeconds = 5.0;

    // Starts the bus and the service; ready() tells whether both came up.
    FakeSecretService();
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService&) = delete;
    FakeSecretService& operator=(const FakeSecretService&) = delete;

    bool ready() const { return m_ready; }
    const std::string& address() const { return m_address; }

    // Prompt calls so far (a dialog the user would have seen each time).
    int promptsShown() const;
    // Waits (real time, at most `seconds`) until that many prompts were shown.
    bool waitForPrompts(int count, double seconds);
    // Completes the prompt shown last: dismissed, or the collection unlocked.
    void completePrompt(bool dismissed);
    // Whether a prompt was dismissed by the fake itself, for want of an answer.
    bool autoDismissed() const;
    bool locked() const;
    // Back to the start: locked, no prompt shown (one still pending is dismissed).
    void reset();

    // Called on the service's thread by its D-Bus handlers.
    struct State;

private:
    void serve();

    std::string m_address;
    pid_t m_daemon = -1;
    bool m_ready = false;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}
