#pragma once

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ModelRequestion.h"

// An operation whose answer is the user's new session (login, registration): the session is built
// from the whole answer and, in a step queued on the main thread while decoding, made current, so
// that the call's handlers find it already set.
template<typename Executor>
class SessionRequestion : public ModelRequestion<Executor, ResUserSession> {
public:
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data) override
    {
        auto result = ModelRequestion<Executor, ResUserSession>::responseObjectForResponse(response, data);
        if (result) {
            if (auto session = std::any_cast<std::shared_ptr<ResUserSession>>(*result))
                kit::RunLoop::main().post([session] { NetworkManager::manager().setSession(session); });
        }
        return result;
    }
};
