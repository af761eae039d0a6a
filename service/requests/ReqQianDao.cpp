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
        NetworkManager::manager().updateSession([coin](ResUserSession& session) {
            if (coin)
                session.setCoin(*coin);
            session.setIsQianDaoDone(true);
        });
    });
    return model;
}
