#include "service/requests/ReqBuyRecommend.h"

#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"

ParamDictionary ReqBuyRecommend::parameters() const
{
    auto parameters = ModelRequestion::parameters();
    parameters.setObject(m_recommendId, "jingcai_id");
    return parameters;
}

kit::Result<std::shared_ptr<ResRecommendBuyData>> ReqBuyRecommend::modelForAnswer(const kit::JsonValue& answer)
{
    auto model = ModelRequestion::modelForAnswer(answer);
    // The coins are taken once the server says so, whatever the answer holds besides.
    if (model)
        kit::RunLoop::main().post([] { NetworkManager::manager().refreshSession(); });
    return model;
}
