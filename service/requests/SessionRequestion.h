#pragma once

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ModelRequestion.h"

// An operation whose answer is the user's new session (login, registration, guest login): the
// session is built from the whole answer and, in a step queued on the main thread while decoding,
// made current, so that the call's handlers find it already set.
template<typename Executor>
class SessionRequestion : public ModelRequestion<Executor, ResUserSession> {
protected:
    using SessionModel = ModelRequestion<Executor, ResUserSession>;

    kit::Result<std::shared_ptr<ResUserSession>> modelForAnswer(const kit::JsonValue& answer) override
    {
        auto session = SessionModel::modelForAnswer(answer);
        if (session && session.value())
            kit::RunLoop::main().post([session = session.value()] { NetworkManager::manager().setSession(session); });
        return session;
    }
};
