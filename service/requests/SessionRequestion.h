#pragma once

#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ModelRequestion.h"

// An operation whose answer is the user's new session (login, registration, guest login): the
// session is built from the whole answer and made current on the main thread before the call's
// handlers run, so that they find it already set.
template<typename Executor>
class SessionRequestion : public ModelRequestion<Executor, ResUserSession> {
protected:
    void didSucceedWithModel(const std::shared_ptr<ResUserSession>& session) override
    {
        if (session)
            NetworkManager::manager().setSession(session);
    }
};
