/*
 * Records how a session renewal ended and tells those waiting for it. The handlers given to the
 * network manager share the State by pointer, so they can still record the outcome when this
 * object is gone.
 */
#include "service/PendingRenewal.h"

#include "service/NetworkManager.h"

#include <optional>
#include <utility>
#include <vector>

struct PendingRenewal::State {
    std::optional<bool> renewed;
    std::vector<std::function<void(bool)>> waiting;

    void end(bool outcome)
    {
        renewed = outcome;
        // The outcome is set and the list emptied first, so a callback that calls whenEnded() is
        // answered at once.
        for (auto& done : std::exchange(waiting, {}))
            done(outcome);
    }
};

PendingRenewal::PendingRenewal()
    : m_state(std::make_shared<State>())
{
}

PendingRenewal::~PendingRenewal() = default;

void PendingRenewal::start()
{
    auto state = m_state;
    bool sent = NetworkManager::manager().refreshSession([state] { state->end(true); },
        [state](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) { state->end(false); });
    if (!sent)
        state->end(false);
}

void PendingRenewal::whenEnded(std::function<void(bool renewed)> done)
{
    if (!done)
        return;
    if (m_state->renewed)
        done(*m_state->renewed);
    else
        m_state->waiting.push_back(std::move(done));
}
