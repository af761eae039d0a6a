#pragma once

#include <functional>
#include <memory>

// A renewal of the session (NetworkManager::refreshSession) that an operation asks for in its
// didSucceed(), after a change the session must learn of (coins spent, an account bound), and whose
// end a screen that tells the user of it may wait for. start() sends the renewal; whenEnded() runs
// its callback once the renewal has ended, with whether it renewed the session: at once when it has
// ended already, and as not renewed when none could be sent (nobody is signed in). Before start(),
// and for a renewal that never ends (the session ended under it), the callback waits and never
// runs. The renewal's handlers hold only this object's state, never a screen. Main thread.
class PendingRenewal {
public:
    PendingRenewal();
    ~PendingRenewal();

    void start();
    void whenEnded(std::function<void(bool renewed)>);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
