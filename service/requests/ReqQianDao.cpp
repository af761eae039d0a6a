#include "service/requests/ReqQianDao.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

kit::Result<std::shared_ptr<ResQianDao>> ReqQianDao::modelForAnswer(const kit::JsonValue& answer)
{
    auto model = ModelRequestion::modelForAnswer(answer);
    if (!model || !model.value() || model.value()->qiandao() != CheckedInNow)
        return model;
    kit::RunLoop::main().post([coin = model.value()->coin()] {
        auto& manager = NetworkManager::manager();
        if (const auto& session = manager.session()) {
            if (coin)
                session->setCoin(*coin);
            session->setIsQianDaoDone(true);
            manager.storeSession();
        }
    });
    return model;
}
